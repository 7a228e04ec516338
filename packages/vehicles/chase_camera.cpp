/*
 * Places the camera object relative to a weakly held vehicle after the frame's updates. setTarget
 * and setView clear placed_, which makes the next onLateUpdate snap. From then on the chase view
 * eases a stored yaw and the position, while the other views copy their desired pose each frame.
 */
#include "packages/vehicles/chase_camera.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

namespace yw {
namespace {
// Heading of the vehicle about world up, degrees (0 = +z, 90 = +x).
float headingOf(const Transform& t) {
  const Vec3 f = t.forward();
  // Facing straight up or down leaves no horizontal direction to measure, so the yaw comes from
  // the rotation instead.
  if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return math::eulerAngles(t.rotation()).y;
  return std::atan2(f.x, f.z) * math::kRad2Deg;
}
}  // namespace

void ChaseCamera::setTarget(VehicleController* v) {
  target_ = v ? v->weakAs(v) : WeakRef<VehicleController>{};
  placed_ = false;
}

void ChaseCamera::setView(View v) {
  view_ = v;
  placed_ = false;
}

void ChaseCamera::nextView() {
  switch (view_) {
    case View::Chase: setView(View::VehicleMounted); break;
    case View::VehicleMounted: setView(View::Top); break;
    case View::Top: setView(View::Chase); break;
  }
}

void ChaseCamera::desiredPose(Vec3& position, Quat& rotation) const {
  VehicleController* v = target_.get();
  if (!v) {
    position = transform().position();
    rotation = transform().rotation();
    return;
  }
  const Transform& t = v->transform();
  switch (view_) {
    case View::Chase: {
      // Once placed, the pose follows the eased yaw, so the camera swings round behind a turning
      // vehicle. With yaw 0 and the default fields it sits at (0, 3, -8) from the vehicle.
      const float yaw = placed_ ? yaw_ : headingOf(t);
      const Quat heading = math::angleAxis(yaw, math::up());
      position = t.position() - math::forwardOf(heading) * distance + math::up() * height;
      rotation = math::euler(pitchAngle, yaw, 0);
      break;
    }
    case View::VehicleMounted:
      if (v->cameraMount) {
        position = v->cameraMount->position();
        rotation = v->cameraMount->rotation();
      } else {
        position = t.transformPoint(mountedOffset);
        rotation = t.rotation();
      }
      break;
    case View::Top:
      position = t.position() + math::up() * topHeight;
      rotation = math::euler(90, headingOf(t), 0);
      break;
  }
}

void ChaseCamera::snap() {
  if (VehicleController* v = target_.get()) yaw_ = headingOf(v->transform());
  // Set before desiredPose(), which then uses the yaw just taken.
  placed_ = true;
  Vec3 p;
  Quat r;
  desiredPose(p, r);
  transform().setPositionAndRotation(p, r);
}

void ChaseCamera::onLateUpdate() {
  VehicleController* v = target_.get();
  if (!v) return;
  if (!placed_) {
    snap();
    return;
  }
  if (view_ != View::Chase) {
    Vec3 p;
    Quat r;
    desiredPose(p, r);
    transform().setPositionAndRotation(p, r);
    return;
  }
  const float dt = Engine::current().deltaTime();
  if (dt <= 0) return;
  // The exponential makes the easing independent of frame rate: turnRate 4 and dt 0.02 close about
  // 7.7% of the remaining angle.
  yaw_ = math::lerpAngle(yaw_, headingOf(v->transform()), 1.0f - std::exp(-turnRate * dt));
  Vec3 p;
  Quat r;
  desiredPose(p, r);
  const Vec3 now = transform().position();
  // Only the position is eased here; the rotation is built from a yaw that has been eased already.
  transform().setPositionAndRotation(now + (p - now) * (1.0f - std::exp(-followRate * dt)), r);
}

}  // namespace yw
