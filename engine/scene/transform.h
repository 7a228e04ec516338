#pragma once
// Local position, rotation and scale in a hierarchy. World values are derived
// from the parent chain on read; re-parenting keeps the world pose by default.
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace yw {

class GameObject;

// A transform starts a cache line: its version and pose, which sync and
// write-back read and write for every moving body each step, fill that line.
class alignas(64) Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // keepWorld keeps the world pose (the default); otherwise the local values stay.
  void setParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return int(children_.size()); }
  Transform* child(int i) const { return children_[size_t(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  // A direct child by name, or a "/"-separated chain of direct children. Null when absent.
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform& other) const;

  // Local values.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& r);
  void setLocalScale(const Vec3& s);
  void setLocalPositionAndRotation(const Vec3& p, const Quat& r);  // one write
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& deg);

  // World values.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& r);
  Vec3 eulerAngles() const;
  void setEulerAngles(const Vec3& deg);
  void setPositionAndRotation(const Vec3& p, const Quat& r);

  Vec3 right() const;
  Vec3 up() const;
  Vec3 forward() const;

  // Rotates about the local axes: local rotation = old x euler(deg).
  void rotate(const Vec3& deg);
  // Turns +z toward the point with +y as close to the hint as possible.
  void lookAt(const Vec3& worldPoint, const Vec3& upHint = math::up());
  void translate(const Vec3& worldDelta);

  Mat4 localToWorldMatrix() const;  // cached until the transform or an ancestor moves
  Mat4 worldToLocalMatrix() const;
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  Vec3 transformDirection(const Vec3& d) const;         // rotation only
  Vec3 inverseTransformDirection(const Vec3& d) const;  // rotation only
  Vec3 transformVector(const Vec3& v) const;            // rotation and scale

  // Bumped on every write to this transform or an ancestor's; lets systems
  // notice a moved transform without comparing matrices.
  unsigned long long poseVersion() const;

  // A point in the run of writes to every transform. writtenSince lists the
  // transforms written after it, each once (not their descendants). It says
  // false, listing nothing, when the writes are more than are kept or any
  // transform has been destroyed since: the caller then looks for itself.
  struct WriteMark {
    unsigned long long clock = 0;
    unsigned long long destroyed = 0;
  };
  static WriteMark writeMark();
  static bool writtenSince(const WriteMark& mark, std::vector<Transform*>& out);

  ~Transform();

 private:
  friend class GameObject;
  friend class Engine;
  void detachChild(Transform* c);
  void touch();

  // The version and the pose, read and written for every moving body each
  // step, sit together at the front, in the first 64 bytes.
  GameObject* owner_;
  Transform* parent_ = nullptr;
  unsigned long long version_ = 0;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::vector<Transform*> children_;
  // localToWorldMatrix at poseVersion worldVersion_ (none yet: ~0).
  mutable Mat4 world_{1};
  mutable unsigned long long worldVersion_ = ~0ull;
};

}  // namespace yw
