/*
 * Moves the camera object round a weakly held target by advancing a bearing each frame, then aims
 * it at a point above the target. The bearing is taken from the camera's own position on the first
 * update after a new target or an enable.
 */
#include "packages/vehicles/orbit_camera.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

namespace yw {

void OrbitCamera::setTarget(VehicleController* v) { setTarget(v ? &v->transform() : nullptr); }

void OrbitCamera::setTarget(Transform* t) {
  target_ = t ? t->gameObject().weak() : WeakRef<GameObject>{};
  hasBearing_ = false;
}

Transform* OrbitCamera::target() const {
  GameObject* o = target_.get();
  return o ? &o->transform() : nullptr;
}

void OrbitCamera::onEnable() { hasBearing_ = false; }

void OrbitCamera::takeBearing() {
  const Vec3 d = transform().position() - target()->position();
  // A camera directly above or below has no bearing, so it starts at 0.
  bearing_ = (std::abs(d.x) < 1e-6f && std::abs(d.z) < 1e-6f) ? 0.0f : std::atan2(d.x, d.z) * math::kRad2Deg;
  hasBearing_ = true;
}

void OrbitCamera::onLateUpdate() {
  Transform* t = target();
  if (!t) return;
  if (!hasBearing_) takeBearing();
  bearing_ = math::repeat(bearing_ + speed * Engine::current().deltaTime(), 360.0f);
  const float rad = bearing_ * math::kDeg2Rad;
  const Vec3 centre = t->position();
  // Bearing 90 with the default fields puts the camera at (12, 4, 0) from the target.
  transform().setPosition(centre + Vec3(std::sin(rad) * distance, height, std::cos(rad) * distance));
  transform().lookAt(centre + math::up() * lookHeight);
}

}  // namespace yw
