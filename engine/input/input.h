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
  bool consumed = false;  // a UI widget took this pointer this frame; the game ignores it
};

namespace input {

// Keys by name: "a".."z", "0".."9" (main row), "up", "down", "left", "right",
// "page up", "page down", "left shift", "right shift", "space", "escape",
// "return", "f1".."f12". Unknown names read false and are logged once.
bool getKey(std::string_view name);
bool getKeyDown(std::string_view name);
bool getKeyUp(std::string_view name);
// "Horizontal", "Vertical" (arrows/WASD and the left stick), "JoystickLeftX",
// "JoystickLeftY", "JoystickRightX", "JoystickRightY" (gamepad sticks; down and
// right are positive as on the device). -1..1.
float getAxis(std::string_view name);
// Same values as getAxis: there is no smoothing.
float getAxisRaw(std::string_view name);
// "joystick 1 button 0".."joystick 1 button 15" (pads 1..4), or
// "joystick button N" for any pad. Buttons of the game-controller layout:
// 0 A (south), 1 B (east), 2 X (west), 3 Y (north), 4 left shoulder,
// 5 right shoulder, 6 back, 7 start, 8 left stick, 9 right stick, 10 guide,
// 11 d-pad up, 12 d-pad down, 13 d-pad left, 14 d-pad right, 15 misc.
// Unknown names read false and are logged once.
bool getButton(std::string_view name);
bool getButtonDown(std::string_view name);
bool getButtonUp(std::string_view name);
// Mouse buttons 0 left, 1 right, 2 middle.
bool getMouseButton(int button);
bool getMouseButtonDown(int button);
bool getMouseButtonUp(int button);

// Pointers that are down, went down or went up this frame (the mouse's left
// button as id 0, touches from 1), in id order. Valid until the next frame.
const std::vector<Pointer>& pointers();
Vec2 mousePosition();  // window pixels
Vec2 screenSize();     // window pixels
// Marks a pointer as taken by a widget for the rest of this frame.
void consumePointer(int id);

// Key codes behind the names, for the scripted source; -1 for an unknown name.
int keyCode(std::string_view name);
std::string_view keyName(int code);
int keyCount();

// Remapping: what the game reads as key `action` (a key code) comes from key
// `physical`; gamepad button `action` likewise. Every code starts bound to
// itself. The game's readers (getKey, the key axes, getButton) go through
// this table; the raw readers below do not.
void bindKey(int action, int physical);
int boundKey(int action);  // -1 for a code out of range
void bindButton(int action, int physical);
int boundButton(int action);
void resetBindings();
// The first key (lowest code) / gamepad button that went down this frame on
// the device, before any remapping; -1 when none did. For remap screens.
int rawKeyDown();
int rawButtonDown();

// The system clipboard (SDL's, when its video is up). The text is also kept
// here, so clipboardText() answers in headless runs too.
void setClipboardText(const std::string& text);
std::string clipboardText();

// Forwards one SDL_Event (passed as const SDL_Event*) to the live InputSystem;
// ignored when there is none.
void handleSdlEvent(const void* sdlEvent);

}  // namespace input
}  // namespace yw
