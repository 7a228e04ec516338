/*
 * Turns widget events into a VehicleInputs that the driver input polls through active(). Press,
 * drag and tilt calls only store state; inputs() picks the steering source from the settings at
 * the moment it is asked. The component enabled last is the active one.
 */
#include "packages/vehicles/mobile_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "packages/vehicles/vehicle_settings.h"

namespace yw {
namespace {
MobileControls* g_active = nullptr;

float pointerAngle(const Vec2& p, const Vec2& centre) {
  const Vec2 d = p - centre;
  // Passing x before y puts 0 at up and 90 at right.
  return std::atan2(d.x, d.y) * math::kRad2Deg;  // clockwise from up
}
}  // namespace

MobileControls* MobileControls::active() { return g_active; }

void MobileControls::onEnable() { g_active = this; }

void MobileControls::onDisable() {
  // Another instance may have become active since, and it must stay so.
  if (g_active == this) g_active = nullptr;
  // A widget hidden while pressed never sends its release.
  gas_ = brake_ = left_ = right_ = handbrake_ = false;
  wheelHeld_ = false;
  wheelAngle_ = 0;
}

void MobileControls::onDestroy() {
  if (g_active == this) g_active = nullptr;
}

void MobileControls::pressSteeringWheel(const Vec2& pointer, const Vec2& wheelCentre) {
  wheelHeld_ = true;
  wheelCentre_ = wheelCentre;
  lastPointerAngle_ = pointerAngle(pointer, wheelCentre);
}

void MobileControls::dragSteeringWheel(const Vec2& pointer) {
  if (!wheelHeld_) return;
  // Crossing the bottom from 170 to -170 degrees counts as +20, not -340.
  const float a = pointerAngle(pointer, wheelCentre_);
  // Accumulate the short way round so the wheel can turn past half a turn.
  wheelAngle_ = std::clamp(wheelAngle_ + math::deltaAngle(lastPointerAngle_, a), -maxWheelAngle, maxWheelAngle);
  // Updated even when the wheel is at its stop, so dragging back turns it at once.
  lastPointerAngle_ = a;
}

void MobileControls::releaseSteeringWheel() { wheelHeld_ = false; }

void MobileControls::onUpdate() {
  // Unscaled time lets the wheel return while the game's time is stopped; from 270 degrees at 540
  // per second it takes half a second.
  if (!wheelHeld_ && wheelAngle_ != 0)
    wheelAngle_ = math::moveTowards(wheelAngle_, 0.0f, wheelReturnSpeed * Engine::current().unscaledDeltaTime());
}

VehicleInputs MobileControls::inputs() const {
  VehicleInputs in;
  in.gas = gas_ ? 1.0f : 0.0f;
  in.brake = brake_ ? 1.0f : 0.0f;
  in.handbrake = handbrake_ ? 1.0f : 0.0f;
  switch (VehicleSettings::mobileController()) {
    case MobileControllerType::TouchScreen:
      // Holding both buttons steers straight.
      in.steer = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
      break;
    case MobileControllerType::Gyro:
      in.steer = std::clamp(tilt_ * tiltSensitivity, -1.0f, 1.0f);
      break;
    case MobileControllerType::SteeringWheel:
      in.steer = maxWheelAngle > 0 ? std::clamp(wheelAngle_ / maxWheelAngle, -1.0f, 1.0f) : 0.0f;
      break;
  }
  return in;
}

}  // namespace yw
