#pragma once
// What a component receives with a solid contact: the other side of the pair.
#include "engine/core/math.h"

namespace yw {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body; null for a static collider
  Vec3 point{0, 0, 0};             // first contact point (world); zero on exit
  Vec3 normal{0, 0, 0};            // contact normal pointing toward the receiver; zero on exit
  Vec3 relativeVelocity{0, 0, 0};  // other minus receiver, at the time of the event

  GameObject& gameObject() const;  // the other collider's object
  Transform& transform() const;
};

}  // namespace yw
