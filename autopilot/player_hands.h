#pragma once
// The autopilot's hands: only what a player can do. Taps on the screen (a
// touch going down, then up one frame later), the left stick of the first
// gamepad for steering, gas and brake (the channel the driving input reads
// as "Horizontal" and "Vertical"), and keys. Everything goes through the
// input system as events, so it applies at the start of the next frame like
// a real device's.
#include "engine/core/math.h"

namespace yw {
class InputSystem;
}

namespace autopilot {

class PlayerHands {
 public:
  explicit PlayerHands(yw::InputSystem& input) : input_(input) {}
  ~PlayerHands();
  PlayerHands(const PlayerHands&) = delete;
  PlayerHands& operator=(const PlayerHands&) = delete;

  // Call once per step before acting: lifts the finger of last step's tap.
  void beginStep();
  // Puts a finger down at `windowPoint` (window pixels); it lifts at the next
  // step. False while the previous tap is still down.
  bool tap(yw::Vec2 windowPoint);
  bool tapping() const { return fingerDown_; }
  // Keeps a finger down at `windowPoint` (a held button) until release();
  // moving to another point lifts it first. False while a tap is down.
  bool hold(yw::Vec2 windowPoint);
  void release();
  bool holding() const { return held_; }
  // A key by its input name ("page up"), held until sent up.
  void key(const char* name, bool down);

  // Steering -1 (left) .. 1 (right); gas and brake 0..1 (brake wins when both
  // are given: the stick has one vertical axis).
  void drive(float steer, float gas, float brake);
  void handbrake(bool on);
  // Sticks centred, keys up, finger lifted.
  void letGo();

  // Touch slot the taps use: the last one, clear of the mouse and of real
  // fingers, which fill slots from 1.
  static constexpr int kFinger = 10;

 private:
  void axis(int which, float value, float& sent);

  yw::InputSystem& input_;
  bool fingerDown_ = false;
  bool held_ = false;
  yw::Vec2 fingerAt_{0, 0};
  int keyHeld_ = 0;  // the one key held down, 0: none
  float steerSent_ = 0, verticalSent_ = 0;
  bool handbrakeSent_ = false;
};

}  // namespace autopilot
