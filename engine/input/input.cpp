/*
 * Answers the game's questions about keys, axes, buttons and pointers from the current
 * InputSystem. A key or button name is turned into a code, the code goes through a remap table,
 * and the mapped code selects the device state to read. The raw readers skip that table, so their
 * result can be given straight to bindKey or bindButton as the physical side. Without an
 * InputSystem, queries return a neutral answer such as false, 0 or -1, while bindings can still be
 * changed.
 */
#include "engine/input/input.h"

#include <array>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input_system.h"

namespace yw::input {
namespace {

// Code = index into this table.
constexpr std::array<std::string_view, 69> kKeyNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "up", "down", "left", "right", "page up", "page down", "left shift", "right shift",
    "left ctrl", "right ctrl", "left alt", "right alt", "space", "escape", "return", "tab",
    "backspace", "delete", "insert", "home", "end", "f1", "f2", "f3", "f4", "f5", "f6", "f7",
    "f8", "f9", "f10", "f11", "f12"};

// Remap tables: index the game's code, value the device's. Main thread only.
std::array<int, kKeyNames.size()> g_keyMap = [] {
  // Each code starts mapped to itself; a table left at zero would make every key read as code 0,
  // which is "a".
  std::array<int, kKeyNames.size()> m{};
  for (size_t i = 0; i < m.size(); ++i) m[i] = int(i);
  return m;
}();
std::array<int, kGamepadButtonCount> g_buttonMap = [] {
  std::array<int, kGamepadButtonCount> m{};
  for (size_t i = 0; i < m.size(); ++i) m[i] = int(i);
  return m;
}();

// The code must be negative or come from lookUpKey, which keeps it inside the table. A negative
// one passes through because it cannot be an index.
int mappedKey(int code) { return code < 0 ? code : g_keyMap[size_t(code)]; }

// Unknown names are logged once each, not every frame they are asked for.
void logUnknownOnce(std::string_view what, std::string_view name) {
  static std::mutex m;
  static std::map<std::string, std::set<std::string, std::less<>>, std::less<>> seen;
  {
    // The lock covers only the lookup and the insert and is released before logging. Names are
    // kept per kind, so the same bad name asked for as a key and as an axis is logged once for
    // each.
    std::lock_guard lock(m);
    auto it = seen.find(what);
    if (it != seen.end() && it->second.find(name) != it->second.end()) return;
    seen[std::string(what)].emplace(name);
  }
  log::error("Input: unknown " + std::string(what) + " name \"" + std::string(name) + "\"");
}

int lookUpKey(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return int(i);
  return -1;
}

int keyOrLog(std::string_view name) {
  int c = lookUpKey(name);
  if (c < 0) logUnknownOnce("key", name);
  return c;
}

bool parseInt(std::string_view s, int& out) {
  // At most three digits keep the result at 999 or below, so it cannot overflow. A sign is refused
  // like any other non-digit, so the result is never negative.
  if (s.empty() || s.size() > 3) return false;
  int v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + (ch - '0');
  }
  out = v;
  return true;
}

// "joystick P button N" or "joystick button N"; pad -1 means any.
bool parseButton(std::string_view name, int& pad, int& button) {
  constexpr std::string_view kJoy = "joystick ";
  constexpr std::string_view kButton = "button ";
  if (name.substr(0, kJoy.size()) != kJoy) return false;
  name.remove_prefix(kJoy.size());
  pad = -1;
  // For "joystick 2 button 5" the text here is "2 button 5": p becomes 2, pad becomes 1 and
  // "button 5" remains. For "joystick button 5" this block is skipped and pad stays -1.
  if (name.substr(0, kButton.size()) != kButton) {
    size_t sp = name.find(' ');
    int p = 0;
    if (sp == std::string_view::npos || !parseInt(name.substr(0, sp), p) || p < 1 || p > kMaxGamepads) return false;
    pad = p - 1;
    name.remove_prefix(sp + 1);
    if (name.substr(0, kButton.size()) != kButton) return false;
  }
  name.remove_prefix(kButton.size());
  return parseInt(name, button) && button < kGamepadButtonCount;
}

template <class F>
bool readButton(std::string_view name, F f) {
  int pad = 0, button = 0;
  // Parsing comes before asking for the InputSystem, so a bad name is logged even when there is
  // none. Success also guarantees that the button is a valid index into g_buttonMap.
  if (!parseButton(name, pad, button)) {
    logUnknownOnce("button", name);
    return false;
  }
  auto* in = InputSystem::current();
  return in && f(*in, pad, g_buttonMap[size_t(button)]);
}

float keyAxis(const InputSystem& in, int neg1, int neg2, int pos1, int pos2) {
  neg1 = mappedKey(neg1), neg2 = mappedKey(neg2), pos1 = mappedKey(pos1), pos2 = mappedKey(pos2);
  float v = 0;
  // Opposite directions cancel, so left and right held together give 0, while both keys of one
  // direction still count as 1.
  if (in.key(pos1) || in.key(pos2)) v += 1;
  if (in.key(neg1) || in.key(neg2)) v -= 1;
  return v;
}

float clampUnit(float v) { return v < -1 ? -1 : (v > 1 ? 1 : v); }

}  // namespace

int keyCode(std::string_view name) { return lookUpKey(name); }
std::string_view keyName(int code) {
  if (code < 0 || code >= keyCount()) return {};
  return kKeyNames[size_t(code)];
}
int keyCount() { return int(kKeyNames.size()); }

bool getKey(std::string_view name) {
  auto* in = InputSystem::current();
  // The name is looked up even without an InputSystem, so that an unknown one is still logged.
  int c = keyOrLog(name);
  return in && c >= 0 && in->key(mappedKey(c));
}
bool getKeyDown(std::string_view name) {
  auto* in = InputSystem::current();
  int c = keyOrLog(name);
  return in && c >= 0 && in->keyDown(mappedKey(c));
}
bool getKeyUp(std::string_view name) {
  auto* in = InputSystem::current();
  int c = keyOrLog(name);
  return in && c >= 0 && in->keyUp(mappedKey(c));
}

float getAxis(std::string_view name) {
  // The codes are looked up once, on the first call. Later remapping still takes effect because
  // keyAxis maps them at each read.
  static const int kLeft = keyCode("left"), kRight = keyCode("right"), kUp = keyCode("up"),
                   kDown = keyCode("down"), kA = keyCode("a"), kD = keyCode("d"), kW = keyCode("w"),
                   kS = keyCode("s");
  auto* in = InputSystem::current();
  if (name == "Horizontal") {
    if (!in) return 0;
    // Keys and stick add up: the right key with the stick at 0.5 makes 1.5, which is clamped to 1.
    return clampUnit(keyAxis(*in, kLeft, kA, kRight, kD) +
                     in->padAxis(0, GamepadAxis::LeftX));
  }
  if (name == "Vertical") {
    // Screen-up is positive here, so the stick's device sign is flipped.
    if (!in) return 0;
    return clampUnit(keyAxis(*in, kDown, kS, kUp, kW) -
                     in->padAxis(0, GamepadAxis::LeftY));
  }
  if (name == "JoystickLeftX") return in ? in->padAxis(0, GamepadAxis::LeftX) : 0;
  if (name == "JoystickRightX") return in ? in->padAxis(0, GamepadAxis::RightX) : 0;
  if (name == "JoystickLeftY") return in ? in->padAxis(0, GamepadAxis::LeftY) : 0;
  if (name == "JoystickRightY") return in ? in->padAxis(0, GamepadAxis::RightY) : 0;
  // Mouse deltas scaled as a look axis: 0.1 per window pixel moved this frame.
  if (name == "Mouse X") return in ? in->mouseDelta().x * 0.1f : 0;
  // Window y grows downwards, so the sign is flipped to make upward movement positive: 10 pixels
  // up give 1.
  if (name == "Mouse Y") return in ? -in->mouseDelta().y * 0.1f : 0;
  if (name == "Mouse ScrollWheel") return in ? in->mouseWheel() * 0.1f : 0;
  logUnknownOnce("axis", name);
  return 0;
}
float getAxisRaw(std::string_view name) { return getAxis(name); }

bool getButton(std::string_view name) {
  return readButton(name, [](const InputSystem& in, int p, int b) { return in.button(p, b); });
}
bool getButtonDown(std::string_view name) {
  return readButton(name, [](const InputSystem& in, int p, int b) { return in.buttonDown(p, b); });
}
bool getButtonUp(std::string_view name) {
  return readButton(name, [](const InputSystem& in, int p, int b) { return in.buttonUp(p, b); });
}

bool getMouseButton(int b) {
  auto* in = InputSystem::current();
  return in && in->mouseButton(b);
}
bool getMouseButtonDown(int b) {
  auto* in = InputSystem::current();
  return in && in->mouseButtonDown(b);
}
bool getMouseButtonUp(int b) {
  auto* in = InputSystem::current();
  return in && in->mouseButtonUp(b);
}

const std::vector<Pointer>& pointers() {
  // The function returns a reference, so the empty answer needs storage that outlives the call.
  static const std::vector<Pointer> none;
  auto* in = InputSystem::current();
  return in ? in->pointers() : none;
}
Vec2 mousePosition() {
  auto* in = InputSystem::current();
  return in ? in->mousePosition() : Vec2{0, 0};
}
Vec2 screenSize() {
  auto* in = InputSystem::current();
  return in ? in->screenSize() : Vec2{1280, 720};
}
void consumePointer(int id) {
  if (auto* in = InputSystem::current()) in->consumePointer(id);
}

void bindKey(int action, int physical) {
  // Both codes are checked before the write, so the table holds only valid codes and readers need
  // not check what they get from it. Two actions may share a key: after binding "a" to "d", both
  // read the physical d key.
  if (action < 0 || action >= keyCount() || physical < 0 || physical >= keyCount()) {
    log::error("Input: no key " + std::to_string(action < 0 || action >= keyCount() ? action : physical) +
               " to bind; bindings unchanged");
    return;
  }
  g_keyMap[size_t(action)] = physical;
}
int boundKey(int action) { return action < 0 || action >= keyCount() ? -1 : g_keyMap[size_t(action)]; }
void bindButton(int action, int physical) {
  if (action < 0 || action >= kGamepadButtonCount || physical < 0 || physical >= kGamepadButtonCount) {
    log::error("Input: no gamepad button " +
               std::to_string(action < 0 || action >= kGamepadButtonCount ? action : physical) +
               " to bind; bindings unchanged");
    return;
  }
  g_buttonMap[size_t(action)] = physical;
}
int boundButton(int action) {
  return action < 0 || action >= kGamepadButtonCount ? -1 : g_buttonMap[size_t(action)];
}
void resetBindings() {
  // Restores the same identity mapping the tables start with, for keys and gamepad buttons
  // together.
  for (size_t i = 0; i < g_keyMap.size(); ++i) g_keyMap[i] = int(i);
  for (size_t i = 0; i < g_buttonMap.size(); ++i) g_buttonMap[i] = int(i);
}
int rawKeyDown() {
  auto* in = InputSystem::current();
  if (!in) return -1;
  for (int c = 0; c < keyCount(); ++c)
    if (in->keyDown(c)) return c;
  return -1;
}
int rawButtonDown() {
  auto* in = InputSystem::current();
  if (!in) return -1;
  // Pad -1 stands for any pad, so the result does not tell which one was pressed.
  for (int b = 0; b < kGamepadButtonCount; ++b)
    if (in->buttonDown(-1, b)) return b;
  return -1;
}

void handleSdlEvent(const void* sdlEvent) {
  if (auto* in = InputSystem::current()) in->handleSdlEvent(sdlEvent);
}

}  // namespace yw::input
