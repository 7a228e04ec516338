#pragma once
// A trailer towed on a pin: the trailer is a child of the towing vehicle,
// hinged about its own local y at the hitch (its origin), and swung each frame
// so that its axle follows the hitch without sliding sideways. The trailer's
// colliders stay part of the tower's body, so they move with the swing; its
// wheels are visual and only spin.
//
// A hidden trailer is left alone; shown again, or moved more than a metre
// away from where its axle was (a teleport), it starts straight behind.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace yw {
class Transform;
}  // namespace yw

namespace content {

class TrailerHitch : public yw::Component {
 public:
  // ---- set by the builder
  yw::Transform* trailer = nullptr;       // child of this object, its origin on the hitch pin
  float axleBehind = 3;                   // hitch to axle, metres
  float maxAngle = 75;                    // degrees either side before the drawbar stops
  std::vector<yw::Transform*> wheels;     // children of the trailer, spun about their local x
  float wheelRadius = 0.5f;

  // Current swing, degrees: positive turns the trailer's nose toward the tower's +x.
  float angle() const { return angle_; }

  void onLateUpdate() override;

 private:
  void straighten();
  yw::Vec3 axle_{0, 0, 0};  // world
  float angle_ = 0;
  float spin_ = 0;
  bool tracking_ = false;
};

}  // namespace content
