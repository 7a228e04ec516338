/*
 * Ties a collider to the physics world: enabling adds it, and disabling, destroying or destructing
 * removes it. While rec_ is set, edits are forwarded to the world; without it they only change
 * members, which shape() reads later. The mesh fit runs once, before the centre is first read or
 * written.
 */
#include "engine/physics/collider.h"

#include "engine/physics/collision.h"
#include "engine/physics/private/physics_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace yw {
namespace {
std::uint32_t g_nextColliderId = 1;

// Null once the engine or its world is gone, so teardown can skip the removal.
PhysicsImpl* worldImpl() {
  if (!Engine::exists()) return nullptr;
  PhysicsWorld* w = PhysicsWorld::find(Engine::current());
  return w ? &w->impl() : nullptr;
}
}  // namespace

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

Collider::Collider() : id_(g_nextColliderId++) {}

// The copy takes its own id and starts with a null rec_, so it is not registered through the
// original's record.
Collider::Collider(const Collider& other)
    : Component(other), id_(g_nextColliderId++), isTrigger_(other.isTrigger_), material_(other.material_) {}

Collider::~Collider() {
  if (rec_)
    if (PhysicsImpl* w = worldImpl()) w->removeCollider(this);
}

void Collider::setIsTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  if (PhysicsImpl* w = rec_ ? worldImpl() : nullptr) w->colliderChanged(this, true);
}

void Collider::setMaterial(const PhysicsMaterial& m) {
  material_ = m;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (PhysicsImpl* w = rec_ ? worldImpl() : nullptr) w->colliderChanged(this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A synced record answers first, even if the hierarchy has changed since.
  if (rec_ && rec_->seen != ~0ull && rec_->role != Role::None) return rec_->owner ? rec_->owner->rb : nullptr;
  // Nearest enabled body wins, starting at this object; disabled ones are passed over.
  for (Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

void Collider::ensureFitted() const {
  if (fitted_) return;
  // Set before the fit, so accessors called from fitToMesh() cannot recurse and a fit that finds
  // no mesh is not retried.
  fitted_ = true;
  fitToMesh();
}

Vec3 Collider::center() const {
  ensureFitted();
  return center_;
}

void Collider::setCenter(const Vec3& c) {
  // Fitting after the assignment would replace c with the mesh centre.
  ensureFitted();
  center_ = c;
  shapeChanged();
}

void Collider::explore(FieldSink& f) {
  f.property("isTrigger", isTrigger(), [this](bool on) { setIsTrigger(on); });
  f.property("center", center(), [this](const Vec3& c) { setCenter(c); });
}

void Collider::onCreate() { ensureFitted(); }

void Collider::onEnable() { PhysicsWorld::of(Engine::current()).impl().addCollider(this); }

void Collider::onDisable() {
  if (PhysicsImpl* w = rec_ ? worldImpl() : nullptr) w->removeCollider(this);
}

void Collider::onDestroy() { onDisable(); }

}  // namespace yw
