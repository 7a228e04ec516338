/*
 * Drives a car through a WheelRig that onCreate builds from the wheels and tuning fields. move()
 * turns the caller's axes into pedal values for the rig, and onLateUpdate lets the visuals follow.
 * Disabling parks the rig and puts it to sleep.
 */
#include "packages/vehicles/car_controller.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace yw {

CarController::CarController() = default;
CarController::~CarController() = default;
CarController::CarController(const CarController& other)
    : Component(other), wheels(other.wheels), tuning(other.tuning) {}

void CarController::onCreate() {
  rig_ = std::make_unique<WheelRig>();
  rig_->build(gameObject(), wheels, tuning, "CarController");
}

void CarController::move(float steering, float accel, float footBrake, float handBrake) {
  if (!rig_ || !rig_->ready() || !isActiveAndEnabled()) return;
  rig_->setAwake(true);
  // Only the negative half of footBrake counts, flipped to a positive pedal: -0.4 brakes with 0.4,
  // while +0.7 gives 0.
  rig_->drivePedals(steering, accel, -std::clamp(footBrake, -1.0f, 0.0f), std::clamp(handBrake, 0.0f, 1.0f));
}

void CarController::onDisable() {
  if (rig_ && rig_->ready()) {
    rig_->park();
    rig_->setAwake(false);
  }
}

void CarController::onLateUpdate() {
  if (rig_ && rig_->ready()) rig_->syncVisuals();
}

float CarController::currentSpeed() const { return rig_ ? rig_->speed() : 0.0f; }
float CarController::wheelSpeed(int wheel) const { return rig_ ? rig_->wheelSpeed(wheel) : 0.0f; }
bool CarController::hasWheels() const { return rig_ && rig_->ready(); }

}  // namespace yw
