/*
 * Stores each transform's pose relative to its parent and works out world values through the
 * parent chain. Pose setters end in touch(), which stamps the transform from a counter shared by
 * all transforms and logs it in a ring of recent writes. localToWorldMatrix compares the chain's
 * highest stamp with that of its cached matrix, and writtenSince walks the ring to list what was
 * written. Nothing here locks the counter, ring or cache, so even const matrix reads must not run
 * alongside other use of the same transforms.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace yw {
namespace {
unsigned long long g_poseCounter = 0;
unsigned long long g_destroyed = 0;
// The latest writes, by their counter value: enough for what a frame's
// scripts move between two physics steps.
constexpr unsigned long long kKept = 1024;
const Transform* g_written[kKept];
}  // namespace

void Transform::touch() {
  version_ = ++g_poseCounter;
  // kKept is a power of two, so the mask works as a modulo: write 1025 lands in slot 1 and
  // replaces write 1.
  g_written[version_ & (kKept - 1)] = this;
}

Transform::~Transform() { ++g_destroyed; }

Transform::WriteMark Transform::writeMark() { return {g_poseCounter, g_destroyed}; }

bool Transform::writtenSince(const WriteMark& mark, std::vector<Transform*>& out) {
  // A destroyed transform may still be in the list: it can't be read.
  if (g_destroyed != mark.destroyed || g_poseCounter - mark.clock > kKept) return false;
  // With the mark at 5 and the counter at 8, this visits writes 6, 7 and 8. A transform written at
  // 6 and 8 now has version 8, so slot 6 no longer matches and it is listed once.
  for (unsigned long long v = mark.clock + 1; v <= g_poseCounter; ++v) {
    const Transform* t = g_written[v & (kKept - 1)];
    if (t->version_ == v) out.push_back(const_cast<Transform*>(t));  // its latest write
  }
  return true;
}

unsigned long long Transform::poseVersion() const {
  unsigned long long v = version_;
  for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->version_);
  return v;
}

void Transform::detachChild(Transform* c) { std::erase(children_, c); }

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // World values must be read while the old parent is still linked; after the switch they would
  // come from the new chain.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  const bool wasActive = owner_->activeInHierarchy();
  if (parent_) parent_->detachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  owner_->onParentChanged();
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    // World scale is a per-axis product, so division recovers the local part: world 6 under a
    // parent scale of 2 gives 3. Where the parent's scale is 0, the world value is stored
    // unchanged.
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed with keepWorld off too: the new chain may hold only older stamps, and a fresh one makes
  // this transform and its descendants drop matrices cached under the old parent.
  touch();
  owner_->afterReparent(wasActive);
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return int(it - parent_->children_.begin());
}

// The first child with a matching name is taken, without going back to try a later namesake. "a/"
// finds the same as "a", and an empty path gives null.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->owner_->name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalRotation(const Quat& r) {
  // Renormalized on each write, so rounding errors from repeated rotate() calls don't build up.
  localRotation_ = glm::normalize(r);
  touch();
}
void Transform::setLocalPositionAndRotation(const Vec3& p, const Quat& r) {
  localPosition_ = p;
  localRotation_ = glm::normalize(r);
  touch();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  touch();
}
Vec3 Transform::localEulerAngles() const { return math::eulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& deg) { setLocalRotation(math::euler(deg)); }

Vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  Quat r = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) r = t->localRotation_ * r;
  return r;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // Ignores rotation, so the result is only approximate when a rotated child sits under a
  // non-uniform scale.
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& r) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& r) {
  if (!parent_) {  // a root's world pose is its local one: one write, as physics makes for every moving body
    setLocalPositionAndRotation(p, r);
    return;
  }
  setPosition(p);
  setRotation(r);
}

Vec3 Transform::eulerAngles() const { return math::eulerAngles(rotation()); }
void Transform::setEulerAngles(const Vec3& deg) { setRotation(math::euler(deg)); }

Vec3 Transform::right() const { return rotation() * math::right(); }
Vec3 Transform::up() const { return rotation() * math::up(); }
Vec3 Transform::forward() const { return rotation() * math::forward(); }

void Transform::rotate(const Vec3& deg) { setLocalRotation(math::rotateLocal(localRotation_, deg)); }

void Transform::lookAt(const Vec3& worldPoint, const Vec3& upHint) {
  const Vec3 d = worldPoint - position();
  // A point closer than about 1e-6 units gives no usable direction; the rotation stays as it is.
  if (glm::dot(d, d) < 1e-12f) return;
  setRotation(math::lookRotation(d, upHint));
}

void Transform::translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }

Mat4 Transform::localToWorldMatrix() const {
  // Every write to this transform or an ancestor raises the chain's version,
  // so a matrix made at the current version is still right.
  const unsigned long long v = poseVersion();
  if (v == worldVersion_) return world_;
  Mat4 m = math::trs(localPosition_, localRotation_, localScale_);
  if (parent_) m = parent_->localToWorldMatrix() * m;
  world_ = m;
  worldVersion_ = v;
  return m;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Each level scales, rotates, then moves. With scale 2, no rotation and position (5, 0, 0), a root
// takes (1, 0, 0) to (7, 0, 0).
Vec3 Transform::transformPoint(const Vec3& p) const {
  Vec3 r = p;
  for (const Transform* t = this; t; t = t->parent_)
    r = t->localPosition_ + t->localRotation_ * (t->localScale_ * r);
  return r;
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
  // Ancestors are undone first, from the root down; this level then undoes its move, rotation and
  // scale in that order. An axis scaled by 0 can't be undone and gives 0.
  const Vec3 local = parent_ ? parent_->inverseTransformPoint(p) : p;
  const Vec3 d = glm::inverse(localRotation_) * (local - localPosition_);
  return Vec3(localScale_.x != 0 ? d.x / localScale_.x : 0, localScale_.y != 0 ? d.y / localScale_.y : 0,
              localScale_.z != 0 ? d.z / localScale_.z : 0);
}

Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

Vec3 Transform::transformVector(const Vec3& v) const {
  Vec3 r = v;
  for (const Transform* t = this; t; t = t->parent_) r = t->localRotation_ * (t->localScale_ * r);
  return r;
}

}  // namespace yw
