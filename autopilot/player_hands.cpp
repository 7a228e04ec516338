/*
 * Turns steering, pedal, finger and key wishes into input system events. The finger, the held key,
 * both stick axes and the hand brake each keep a record of what was last sent, so an unchanged
 * state sends nothing and a lift goes out only for what is down. A tap needs beginStep() on the
 * following step to lift it, while a hold lasts until release().
 */
#include "autopilot/player_hands.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace autopilot {

namespace {

// The stick deflection that reads `value` once the dead zone is taken off.
float rawDeflection(float value) {
  const float v = std::clamp(value, -1.0f, 1.0f);
  if (std::fabs(v) < 1e-4f) return 0;
  // Maps the wish onto the travel outside the dead zone: if that were 0.2, a wish of 0.5 would
  // become 0.2 + 0.8 * 0.5 = 0.6.
  const float raw = yw::InputSystem::kDeadZone + (1 - yw::InputSystem::kDeadZone) * std::fabs(v);
  return std::copysign(std::min(raw, 1.0f), v);
}

}  // namespace

PlayerHands::~PlayerHands() {
  if (yw::InputSystem::current() == &input_) letGo();
}

void PlayerHands::beginStep() {
  if (!fingerDown_ || held_) return;
  input_.pointerEvent(kFinger, false, fingerAt_);
  fingerDown_ = false;
}

bool PlayerHands::tap(yw::Vec2 at) {
  if (fingerDown_) return false;
  input_.pointerEvent(kFinger, true, at);
  fingerDown_ = true;
  fingerAt_ = at;
  return true;
}

bool PlayerHands::hold(yw::Vec2 at) {
  if (held_ && glm::distance(at, fingerAt_) < 1) return true;
  // Lifting clears fingerDown_, so the new point can go down in this same call.
  if (held_) release();
  if (fingerDown_) return false;
  input_.pointerEvent(kFinger, true, at);
  fingerDown_ = held_ = true;
  fingerAt_ = at;
  return true;
}

void PlayerHands::release() {
  if (!held_) return;
  input_.pointerEvent(kFinger, false, fingerAt_);
  fingerDown_ = held_ = false;
}

void PlayerHands::key(const char* name, bool down) {
  const int code = yw::input::keyCode(name);
  // Sending up a key other than the held one does nothing; pressing a second key lifts the first.
  if (down == (keyHeld_ == code)) return;
  if (keyHeld_) input_.keyEvent(keyHeld_, false);
  keyHeld_ = 0;
  if (down) {
    input_.keyEvent(code, true);
    keyHeld_ = code;
  }
}

void PlayerHands::axis(int which, float value, float& sent) {
  const float raw = rawDeflection(value);
  if (raw == sent) return;
  input_.axisEvent(0, yw::GamepadAxis(which), raw);
  sent = raw;
}

void PlayerHands::drive(float steer, float gas, float brake) {
  axis(int(yw::GamepadAxis::LeftX), steer, steerSent_);
  // "Vertical" is the stick's device axis flipped: pushing forward reads negative.
  const float vertical = brake > 0 ? -brake : gas;
  axis(int(yw::GamepadAxis::LeftY), -vertical, verticalSent_);
}

void PlayerHands::handbrake(bool on) {
  if (on == handbrakeSent_) return;
  static const int kSpace = yw::input::keyCode("space");
  input_.keyEvent(kSpace, on);
  handbrakeSent_ = on;
}

void PlayerHands::letGo() {
  drive(0, 0, 0);
  handbrake(false);
  release();
  if (keyHeld_) input_.keyEvent(keyHeld_, false);
  keyHeld_ = 0;
  // release() passes over a tap, so this lifts one still down.
  beginStep();
}

}  // namespace autopilot
