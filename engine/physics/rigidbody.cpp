/*
 * Keeps one body's settings in plain fields and passes them to the Bullet body behind rec_ when
 * there is one. Mass, drag, gravity and the kinematic flag are stored and then reported to the
 * world through bodyChanged, while constraints, velocities, forces and sleep act on the Bullet
 * body directly. That direct path needs rec_ to be set and live; otherwise velocities are read
 * from and written to the fields, and forces are dropped. Enabling adds the body to the world,
 * disabling removes it and destruction has the world destroy it.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/physics/private/bullet_access.h"
#include "engine/physics/private/physics_impl.h"
#include "engine/scene/game_object.h"

namespace yw {
namespace {
// Null when no engine exists or it has no physics world, so bodies that are torn down late skip
// the call into the world.
PhysicsImpl* worldImpl() {
  if (!Engine::exists()) return nullptr;
  PhysicsWorld* w = PhysicsWorld::find(Engine::current());
  return w ? &w->impl() : nullptr;
}

// Gives 0 for an axis whose bit is set in c and 1 for the others, to be multiplied into a vector.
// With c = 2 and the position bits 2, 4 and 8 the result is (0, 1, 1).
btVector3 axisMask(int c, int x, int y, int z) {
  return btVector3((c & x) ? 0 : 1, (c & y) ? 0 : 1, (c & z) ? 0 : 1);
}
}  // namespace

using bullet::fromBt;
using bullet::toBt;

// The velocities come from the getters, so a copy of a live body takes its present motion and not
// the stored fields. rec_ is left out and starts null: two components must not share one record.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      kinematic_(o.kinematic_),
      constraints_(o.constraints_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

Rigidbody::~Rigidbody() {
  if (rec_)
    if (PhysicsImpl* w = worldImpl()) w->destroyBody(this);
}

void Rigidbody::onEnable() { PhysicsWorld::of(Engine::current()).impl().addBody(this); }

void Rigidbody::onDisable() {
  if (PhysicsImpl* w = rec_ ? worldImpl() : nullptr) w->removeBody(this);
}

void Rigidbody::onDestroy() {
  if (PhysicsImpl* w = rec_ ? worldImpl() : nullptr) w->destroyBody(this);
}

// rebuild is true only for a change of the kinematic flag. Without a record the new value simply
// waits in its field.
static void changed(Rigidbody* rb, BodyRec* rec, bool rebuild) {
  if (!rec) return;
  if (PhysicsImpl* w = worldImpl()) w->bodyChanged(rb, rebuild);
}

void Rigidbody::explore(FieldSink& f) {
  f.property("mass", mass(), [this](float m) { setMass(m); });
  f.property("isKinematic", isKinematic(), [this](bool on) { setIsKinematic(on); });
  f.property("useGravity", useGravity(), [this](bool on) { setUseGravity(on); });
  f.property("constraints", constraints(), [this](int bits) { setConstraints(bits); });
  f.property("drag", drag(), [this](float d) { setDrag(d); });
  f.property("angularDrag", angularDrag(), [this](float d) { setAngularDrag(d); });
  f.property("velocity", velocity(), [this](const Vec3& v) { setVelocity(v); });
  f.property("angularVelocity", angularVelocity(), [this](const Vec3& w) { setAngularVelocity(w); });
}

void Rigidbody::setMass(float m) {
  // Written as a negated test so that NaN is refused along with zero and negative values.
  if (!(m > 0)) {
    log::error("Rigidbody on " + (destroyed() ? std::string("?") : gameObject().name()) +
               ": mass must be positive, kept " + std::to_string(mass_));
    return;
  }
  mass_ = m;
  changed(this, rec_, false);
}

void Rigidbody::setIsKinematic(bool on) {
  if (on == kinematic_) return;
  kinematic_ = on;
  changed(this, rec_, true);
}

void Rigidbody::setConstraints(int bits) {
  // Bits outside the six axis flags are dropped here, so constraints() may return less than was
  // passed in.
  constraints_ = bits & kFreezeAll;
  const btVector3 lin = axisMask(constraints_, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
  const btVector3 ang = axisMask(constraints_, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
  // The stored velocities are masked as well, so a frozen axis also stays still for a body that is
  // out of the world.
  velocity_ *= fromBt(lin);
  angularVelocity_ *= fromBt(ang);
  if (rec_ && rec_->live) {
    // Applied at once so that a frozen body does not take the next step.
    btRigidBody& b = *rec_->body;
    b.setLinearFactor(lin);
    b.setAngularFactor(ang);
    b.setLinearVelocity(b.getLinearVelocity() * lin);
    b.setAngularVelocity(b.getAngularVelocity() * ang);
    if (!kinematic_) b.activate(true);
  }
}

void Rigidbody::setDrag(float d) {
  // A negative drag would speed the body up at each step, so it becomes 0.
  drag_ = d < 0 ? 0 : d;
  changed(this, rec_, false);
}

void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = d < 0 ? 0 : d;
  changed(this, rec_, false);
}

void Rigidbody::setUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  changed(this, rec_, false);
}

Vec3 Rigidbody::velocity() const {
  return rec_ && rec_->live ? fromBt(rec_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
  const Vec3 masked = v * fromBt(axisMask(constraints_, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
  velocity_ = masked;
  // For a kinematic body only the field changes.
  if (rec_ && rec_->live && !kinematic_) {
    rec_->body->setLinearVelocity(toBt(masked));
    rec_->body->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  return rec_ && rec_->live ? fromBt(rec_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  const Vec3 masked = w * fromBt(axisMask(constraints_, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
  angularVelocity_ = masked;
  if (rec_ && rec_->live && !kinematic_) {
    rec_->body->setAngularVelocity(toBt(masked));
    rec_->body->activate(true);
  }
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
  if (kinematic_ || !rec_ || !rec_->live) return;
  btRigidBody& b = *rec_->body;
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(toBt(f)); break;
    // Bullet divides a force by the mass, so multiplying first cancels it: 3 m/s² on 2 kg becomes
    // a force of 6 N.
    case ForceMode::Acceleration: b.applyCentralForce(toBt(f * mass_)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(toBt(f)); break;
    // Setting the velocity directly bypasses the linear factor that Bullet applies to forces and
    // impulses, so the frozen axes are masked here.
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + toBt(f) * b.getLinearFactor()); break;
  }
  b.activate(true);
}

void Rigidbody::addTorque(const Vec3& t, ForceMode mode) {
  if (kinematic_ || !rec_ || !rec_->live) return;
  btRigidBody& b = *rec_->body;
  switch (mode) {
    case ForceMode::Force: b.applyTorque(toBt(t)); break;
    // Inverting the inverse inertia gives the world-space inertia, which turns an angular
    // acceleration into a torque.
    case ForceMode::Acceleration: b.applyTorque(b.getInvInertiaTensorWorld().inverse() * toBt(t)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(toBt(t)); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + toBt(t) * b.getAngularFactor()); break;
  }
  b.activate(true);
}

bool Rigidbody::isSleeping() const {
  return rec_ && rec_->live && rec_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (rec_ && rec_->live && !kinematic_) rec_->body->activate(true);
}

void Rigidbody::sleep() {
  if (!rec_ || !rec_->live || kinematic_) return;
  // The motion is cleared first, so a later wake-up does not resume it.
  rec_->body->setLinearVelocity(btVector3(0, 0, 0));
  rec_->body->setAngularVelocity(btVector3(0, 0, 0));
  rec_->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace yw
