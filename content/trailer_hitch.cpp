#include "content/trailer_hitch.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

using namespace yw;

namespace content {

void TrailerHitch::straighten() {
  angle_ = 0;
  trailer->setLocalRotation({1, 0, 0, 0});
  axle_ = trailer->position() - trailer->forward() * axleBehind;
  tracking_ = true;
}

void TrailerHitch::onLateUpdate() {
  if (!trailer || !trailer->gameObject().activeInHierarchy()) {
    tracking_ = false;
    return;
  }
  const Vec3 hitch = trailer->position();
  if (!tracking_ || std::abs(glm::distance(hitch, axle_) - axleBehind) > 1.0f) straighten();

  // The axle stays where it was; the trailer turns to point from it at the
  // hitch, measured in the tower's frame about its up.
  const Transform& tower = transform();
  const Vec3 toHitch = tower.inverseTransformDirection(hitch - axle_);
  if (toHitch.x * toHitch.x + toHitch.z * toHitch.z > 1e-8f) {
    angle_ = std::clamp(std::atan2(toHitch.x, toHitch.z) * math::kRad2Deg, -maxAngle, maxAngle);
    trailer->setLocalRotation(math::euler(0, angle_, 0));
  }
  const Vec3 last = axle_;
  axle_ = hitch - trailer->forward() * axleBehind;
  if (wheels.empty() || wheelRadius <= 0) return;
  spin_ = std::fmod(spin_ + glm::dot(axle_ - last, trailer->forward()) / wheelRadius * math::kRad2Deg, 360.0f);
  const Quat turn = math::euler(spin_, 0, 0);
  for (Transform* w : wheels) w->setLocalRotation(turn);
}

}  // namespace content
