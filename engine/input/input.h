#pragma once
// Keyboard, named axes, gamepad buttons and pointers (mouse and touches), read
// by game code each frame. Sources: SDL events (the desktop client), and a
// scripted source for headless runs and tests. The state of a frame is fixed
// at the frame's start (Subsystem::beginFrame).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace yw {

struct Pointer {
  int id = 0;          // 0 the mouse, 1.. touches
  Vec2 position{0, 0}; // window pixels, origin top-left
  bool down = false;   // held this frame
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
};

namespace input {

// Keys by name: "a".."z", "0".."9" (main row), "up", "down", "left", "right",
// "page up", "page down", "left shift", "right shift", "space", "escape",
// "return", "f1".."f12". Unknown names read false and are logged once.
bool getKey(std::string_view name);
bool getKeyDown(std::string_view name);
bool getKeyUp(std::string_view name);
// "Horizontal", "Vertical" (arrows/WASD and the left stick), "JoystickLeftY",
// "JoystickRightY" (gamepad sticks; down is positive as on the device). -1..1.
float getAxis(std::string_view name);
// "joystick 1 button 0".."joystick 1 button 15".
bool getButton(std::string_view name);
bool getButtonDown(std::string_view name);
bool getButtonUp(std::string_view name);

const std::vector<Pointer>& pointers();
Vec2 mousePosition();  // window pixels
Vec2 screenSize();     // window pixels

}  // namespace input
}  // namespace yw
