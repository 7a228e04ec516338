/*
 * Collects keyboard, mouse, touch and gamepad input and turns it into a state that stays fixed for
 * a whole frame. SDL events, direct calls and scripted events pass through the same event
 * functions, which only change raw state and pending sums. beginFrame then applies the script
 * events that are due and latches everything into the values the query methods read. So events
 * must arrive before beginFrame to be seen in that frame, and queries give the same answer until
 * the next one. The mouse is pointer 0 and touches use the slots from 1 up.
 */
#include "engine/input/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace yw {
namespace {

// Points at the newest InputSystem and does not own it. The destructor clears it only if it still
// points at the object being destroyed, so removing an older instance leaves a newer one in place.
InputSystem* g_input = nullptr;

float applyDeadZone(float v) {
  float a = std::fabs(v);
  if (!(a > InputSystem::kDeadZone)) return 0;  // also catches NaN
  // Rescales the range past the dead zone to 0..1, so the output grows from 0 at the edge instead
  // of jumping. If the zone were 0.2, an input of -0.6 would give (0.6 - 0.2) / 0.8 = 0.5,
  // returned as -0.5.
  float scaled = (std::fmin(a, 1.0f) - InputSystem::kDeadZone) / (1 - InputSystem::kDeadZone);
  return v < 0 ? -scaled : scaled;
}

int keyFromSdl(SDL_Keycode k) {
  // Letters take codes 0 to 25 and digits 26 to 35, so the '3' key gives 29. The function keys
  // need "f1" to "f12" to have consecutive codes. This arithmetic must stay in step with
  // input::keyCode.
  if (k >= SDLK_a && k <= SDLK_z) return int(k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return 26 + int(k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return input::keyCode("f1") + int(k - SDLK_F1);
  const char* name = nullptr;
  switch (k) {
    case SDLK_UP: name = "up"; break;
    case SDLK_DOWN: name = "down"; break;
    case SDLK_LEFT: name = "left"; break;
    case SDLK_RIGHT: name = "right"; break;
    case SDLK_PAGEUP: name = "page up"; break;
    case SDLK_PAGEDOWN: name = "page down"; break;
    case SDLK_LSHIFT: name = "left shift"; break;
    case SDLK_RSHIFT: name = "right shift"; break;
    case SDLK_LCTRL: name = "left ctrl"; break;
    case SDLK_RCTRL: name = "right ctrl"; break;
    case SDLK_LALT: name = "left alt"; break;
    case SDLK_RALT: name = "right alt"; break;
    case SDLK_SPACE: name = "space"; break;
    case SDLK_ESCAPE: name = "escape"; break;
    case SDLK_RETURN: name = "return"; break;
    case SDLK_TAB: name = "tab"; break;
    case SDLK_BACKSPACE: name = "backspace"; break;
    case SDLK_DELETE: name = "delete"; break;
    case SDLK_INSERT: name = "insert"; break;
    case SDLK_HOME: name = "home"; break;
    case SDLK_END: name = "end"; break;
    // keyEvent drops -1, so keys that are not listed have no effect.
    default: return -1;
  }
  return input::keyCode(name);
}

// Our button numbers (see input.h) from SDL's game controller buttons.
int buttonFromSdl(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    case SDL_CONTROLLER_BUTTON_BACK: return 6;
    case SDL_CONTROLLER_BUTTON_START: return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
    case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 11;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 12;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 13;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 14;
    case SDL_CONTROLLER_BUTTON_MISC1: return 15;
    // Buttons without a number here, such as paddles, become -1, which buttonEvent ignores.
    default: return -1;
  }
}

// Maps by name and does not rely on SDL's numbering matching GamepadAxis. The caller must check
// for -1 before casting the result to GamepadAxis.
int axisFromSdl(int a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return int(GamepadAxis::LeftX);
    case SDL_CONTROLLER_AXIS_LEFTY: return int(GamepadAxis::LeftY);
    case SDL_CONTROLLER_AXIS_RIGHTX: return int(GamepadAxis::RightX);
    case SDL_CONTROLLER_AXIS_RIGHTY: return int(GamepadAxis::RightY);
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return int(GamepadAxis::LeftTrigger);
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return int(GamepadAxis::RightTrigger);
    default: return -1;
  }
}

}  // namespace

// ---- Digital --------------------------------------------------------------

void InputSystem::Digital::event(bool on) {
  if (on == raw) return;  // key repeat, duplicate script lines
  raw = on;
  // The edge flags stay set until latch, even if `raw` changes back before then. That is how
  // several changes between two frames are remembered.
  if (on) wentDown = true;
  else wentUp = true;
}

// A press and release between two frames still shows as held for one frame,
// so a quick tap is never lost to the frame rate.
void InputSystem::Digital::latch() {
  // For a tap between two frames `raw` is already false again, but both flags are set, so down, up
  // and held are all true for this frame and all false in the next. Clearing the flags last makes
  // each edge show in one frame only.
  down = wentDown;
  up = wentUp;
  held = raw || wentDown;
  wentDown = wentUp = false;
}

// ---- set-up ---------------------------------------------------------------

InputSystem::InputSystem() : keys_(size_t(input::keyCount())) {
  // Room for every slot, so refilling the list in beginFrame never has to reallocate.
  pointers_.reserve(kMaxPointers);
  if (g_input) log::error("Input: a second InputSystem was created; the newest is read");
  g_input = this;
}

InputSystem::~InputSystem() {
  // Controllers are closed only while SDL's controller subsystem is running. Once it has shut
  // down, the handles are no longer valid.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    for (auto& p : pads_)
      if (p.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
  if (g_input == this) g_input = nullptr;
}

InputSystem& InputSystem::install(Engine& engine) {
  // Calling this again for the same engine returns the InputSystem it already has.
  if (auto* s = engine.subsystem<InputSystem>()) return *s;
  return *static_cast<InputSystem*>(engine.addSubsystem(std::make_unique<InputSystem>()));
}

InputSystem* InputSystem::current() { return g_input; }

bool InputSystem::initGamepads() {
  // Repeated calls do nothing more. No pad is opened here: SDL reports pads that are already
  // plugged in as SDL_CONTROLLERDEVICEADDED events, which handleSdlEvent deals with.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::warning(std::string("Input: gamepads unavailable: ") + SDL_GetError());
    return false;
  }
  return true;
}

void InputSystem::setScreenSize(Vec2 size) {
  // Written as a negated test so that NaN is refused too. The old size stays in use, and finger
  // positions are scaled by it.
  if (!(size.x > 0 && size.y > 0)) {
    log::error("Input: ignored a screen size that is not positive");
    return;
  }
  screen_ = size;
}

// ---- the frame ------------------------------------------------------------

void InputSystem::beginFrame() {
  // With an engine, its frame count decides which script events are due. Without one, the
  // increment below does the counting.
  if (Engine::exists()) nextFrame_ = Engine::current().frameCount();
  // Must come before the latches, or scripted events would show up one frame late.
  applyScripted();
  ++nextFrame_;

  for (auto& k : keys_) k.latch();
  for (auto& b : mouseButtons_) b.latch();
  for (auto& p : pads_) {
    for (auto& b : p.buttons) b.latch();
    // The raw value is kept and the dead zone applied to a copy, so a stick held still gives the
    // same result every frame.
    for (int a = 0; a < kGamepadAxisCount; ++a) p.axes[a] = applyDeadZone(p.rawAxes[a]);
  }
  // Motion and wheel steps add up between frames, are handed over here, and start again from zero.
  mouseDeltaFrame_ = mouseDeltaPending_;
  mouseDeltaPending_ = {0, 0};
  wheelFrame_ = wheelPending_;
  wheelPending_ = 0;

  // The list is rebuilt each frame, so a `consumed` mark lasts for one frame only.
  pointers_.clear();
  for (int id = 0; id < kMaxPointers; ++id) {
    auto& s = slots_[id];
    s.state.latch();
    // A lifted pointer is listed for one more frame with `up` set, so readers can see the release.
    // A mouse with no button down is not listed.
    if (s.state.held || s.state.up)
      pointers_.push_back({id, s.position, s.state.held, s.state.down, s.state.up, false});
  }
}

void InputSystem::applyScripted() {
  // "<=" also applies events whose frame has already passed, for example when a script is queued
  // with an early first frame.
  while (nextScripted_ < scripted_.size() && scripted_[nextScripted_].frame <= nextFrame_)
    applyScriptEvent(scripted_[nextScripted_++]);
  // Drops the played events once the whole queue is done, so the list does not keep growing over
  // several scripts.
  if (scriptFinished() && !scripted_.empty()) {
    scripted_.clear();
    nextScripted_ = 0;
  }
}

void InputSystem::play(const InputScript& script) {
  long long first = 0;
  // Inside a frame, script frame 0 becomes the next frame. Between frames it is the current count,
  // which the next beginFrame will use.
  if (Engine::exists()) first = Engine::current().frameCount() + (Engine::current().inFrame() ? 1 : 0);
  play(script, first);
}

void InputSystem::play(const InputScript& script, long long firstFrame) {
  // Merge by frame; what was queued first stays first within a frame.
  std::vector<ScriptEvent> merged(scripted_.begin() + long(nextScripted_), scripted_.end());
  // Only events not yet played were copied, and they are already sorted. The script's events are
  // sorted too, and adding the same offset to each keeps them so. inplace_merge needs both halves
  // in order.
  size_t oldCount = merged.size();
  for (const auto& e : script.events()) {
    merged.push_back(e);
    merged.back().frame += firstFrame;
  }
  // The merge is stable. With 10 and 12 still queued, a script with frames 0 and 2 started at 10
  // gives old 10, new 10, old 12, new 12.
  std::inplace_merge(merged.begin(), merged.begin() + long(oldCount), merged.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  scripted_ = std::move(merged);
  nextScripted_ = 0;
}

void InputSystem::applyScriptEvent(const ScriptEvent& e) {
  using T = ScriptEvent::Type;
  switch (e.type) {
    case T::KeyDown: keyEvent(e.key, true); break;
    case T::KeyUp: keyEvent(e.key, false); break;
    case T::ButtonDown: buttonEvent(e.pad, e.index, true); break;
    case T::ButtonUp: buttonEvent(e.pad, e.index, false); break;
    case T::Axis: axisEvent(e.pad, GamepadAxis(e.index), e.value); break;
    case T::PointerPress: pointerEvent(e.index, true, e.position); break;
    case T::PointerMove: pointerMoveEvent(e.index, e.position); break;
    // A release event carries no useful position, so the pointer is lifted where it last was.
    case T::PointerRelease: pointerEvent(e.index, false, slots_[e.index].position); break;
    case T::TargetPress: {
      std::string where = e.line ? "line " + std::to_string(e.line) + ": " : std::string();
      Vec2 at{0, 0};
      // Names are looked up when the press is played, not when the script is parsed, so the target
      // only has to exist by that frame. A failed lookup logs an error and the script goes on.
      if (!resolver_ || !resolver_(e.name, at)) {
        log::error("Input script: " + where + "no UI target named \"" + e.name + "\"; press skipped");
        break;
      }
      // UI presses act as touches, never as the mouse, so several targets can be held at once.
      int id = freeTouchId();
      if (id < 0) {
        log::error("Input script: " + where + "no free touch for \"" + e.name + "\"; press skipped");
        break;
      }
      // Remembers which touch belongs to the name, so that TargetRelease can lift the right one.
      targets_.push_back({e.name, id});
      pointerEvent(id, true, at);
      break;
    }
    case T::TargetRelease:
      for (size_t i = 0; i < targets_.size(); ++i) {
        // The oldest press with this name is released and the others stay down. If there is none,
        // for example because the press was skipped, the release does nothing.
        if (targets_[i].name != e.name) continue;
        int id = targets_[i].pointer;
        pointerEvent(id, false, slots_[id].position);
        targets_.erase(targets_.begin() + long(i));
        break;
      }
      break;
  }
}

int InputSystem::freeTouchId() const {
  // Starts at 1 because 0 is the mouse. An id is free only if it is not down, was not lifted since
  // the last latch, and belongs to neither a scripted target nor a real finger. The result is -1
  // when all ten are in use.
  for (int id = 1; id < kMaxPointers; ++id) {
    const auto& s = slots_[id];
    if (s.state.raw || s.state.wentUp) continue;  // a touch just lifted keeps its id for the frame
    bool taken = false;
    for (const auto& t : targets_) taken = taken || t.pointer == id;
    if (!taken && touchFinger_[id] == 0) return id;
  }
  return -1;
}

// ---- direct events --------------------------------------------------------

void InputSystem::keyEvent(int code, bool down) {
  if (code >= 0 && size_t(code) < keys_.size()) keys_[size_t(code)].event(down);
}

void InputSystem::buttonEvent(int pad, int button, bool down) {
  if (pad >= 0 && pad < kMaxGamepads && button >= 0 && button < kGamepadButtonCount)
    pads_[pad].buttons[button].event(down);
}

void InputSystem::axisEvent(int pad, GamepadAxis axis, float value) {
  int a = int(axis);
  // Limits the value to -1..1 and turns NaN or infinity into 0, so the stored raw axes are always
  // finite.
  if (pad >= 0 && pad < kMaxGamepads && a >= 0 && a < kGamepadAxisCount)
    pads_[pad].rawAxes[a] = std::isfinite(value) ? std::fmax(-1.0f, std::fmin(1.0f, value)) : 0;
}

void InputSystem::pointerEvent(int pointer, bool down, Vec2 position) {
  if (pointer < 0 || pointer >= kMaxPointers) return;
  // Set even when the press state does not change, so a repeated press still moves the pointer.
  slots_[pointer].position = position;
  slots_[pointer].state.event(down);
  // Pointer 0 and the left mouse button are the same input. Updating both here keeps the pointer
  // list and the mouse queries in agreement.
  if (pointer == 0) {
    mouseButtons_[0].event(down);
    mousePos_ = position;
  }
}

void InputSystem::pointerMoveEvent(int pointer, Vec2 position) {
  if (pointer < 0 || pointer >= kMaxPointers) return;
  // The delta must be taken before mousePos_ is overwritten. A move from (10, 10) to (13, 8) adds
  // (3, -2).
  if (pointer == 0) mouseDeltaPending_ += position - mousePos_, mousePos_ = position;
  slots_[pointer].position = position;
}

void InputSystem::mouseButtonEvent(int button, bool down) {
  // The left button goes through pointerEvent so that it also shows up as pointer 0. Right (1) and
  // middle (2) exist only as mouse buttons.
  if (button == 0) pointerEvent(0, down, mousePos_);
  else if (button > 0 && button < 3) mouseButtons_[button].event(down);
}

void InputSystem::mouseMotionEvent(Vec2 position, Vec2 delta) {
  mousePos_ = position;
  slots_[0].position = position;
  // The delta is passed in and not worked out from the positions, because in SDL's relative mouse
  // mode the mouse can report motion while its position stays put.
  mouseDeltaPending_ += delta;
}

void InputSystem::mouseWheelEvent(float dy) { wheelPending_ += dy; }

void InputSystem::padDisconnected(int pad) {
  if (pad < 0 || pad >= kMaxGamepads) return;
  // Buttons still down get a normal release, so readers see `up` in the next frame and nothing
  // stays held after the pad is gone. Buttons that were not down are unaffected.
  for (auto& b : pads_[pad].buttons) b.event(false);
  for (auto& a : pads_[pad].rawAxes) a = 0;
}

// ---- SDL ------------------------------------------------------------------

int InputSystem::padSlotForInstance(int instanceId) const {
  // SDL's instance id stays with a pad while it is connected, unlike its device index. The result
  // is -1 for a pad that was never opened, and buttonEvent and axisEvent ignore that slot.
  for (int i = 0; i < kMaxGamepads; ++i)
    if (pads_[i].controller && pads_[i].instanceId == instanceId) return i;
  return -1;
}

void InputSystem::handleSdlEvent(const void* sdlEvent) {
  if (!sdlEvent) return;
  const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL repeats key-down events while a key is held, and those are not new presses.
      if (!ev.key.repeat) keyEvent(keyFromSdl(ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which != SDL_TOUCH_MOUSEID)  // touches arrive as touches
        mouseMotionEvent({float(ev.motion.x), float(ev.motion.y)}, {float(ev.motion.xrel), float(ev.motion.yrel)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;
      // Must be set before mouseButtonEvent, which uses it as the position of a left press or
      // release.
      mousePos_ = {float(ev.button.x), float(ev.button.y)};
      int b = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1
              : ev.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (b >= 0) mouseButtonEvent(b, ev.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL: mouseWheelEvent(float(ev.wheel.y)); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse already counts
      // Finger ids are opaque; keep them +1 so 0 means "slot free".
      long long finger = (long long)ev.tfinger.fingerId + 1;
      // SDL gives finger positions as fractions of the window, so 0.5 across a width of 1280
      // becomes 640.
      Vec2 at{ev.tfinger.x * screen_.x, ev.tfinger.y * screen_.y};
      int slot = -1;
      // Finds the slot this finger already holds. Only a finger-down may claim a new one, so
      // motion or release of an ignored finger ends at the check below.
      for (int i = 1; i < kMaxPointers; ++i)
        if (touchFinger_[i] == finger) slot = i;
      if (ev.type == SDL_FINGERDOWN && slot < 0) {
        slot = freeTouchId();
        if (slot < 0) break;  // more fingers than slots: the extra ones are ignored
        touchFinger_[slot] = finger;
      }
      if (slot < 0) break;
      if (ev.type == SDL_FINGERMOTION) {
        pointerMoveEvent(slot, at);
      } else {
        pointerEvent(slot, ev.type == SDL_FINGERDOWN, at);
        // The slot has no finger from here on, but freeTouchId will not give it out again until
        // the release has been latched.
        if (ev.type == SDL_FINGERUP) touchFinger_[slot] = 0;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      int free = -1;
      // Runs downwards so that the lowest free slot is the one left in `free`. A pad plugged in
      // after the first was removed becomes gamepad 1 again.
      for (int i = kMaxGamepads - 1; i >= 0; --i)
        if (!pads_[i].controller) free = i;
      if (free < 0) {
        log::warning("Input: more than 4 gamepads; the new one is ignored");
        break;
      }
      // For an added pad, `which` is a device index, used just to open it. In the other controller
      // events it is the instance id.
      SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
      if (!c) {
        log::warning(std::string("Input: cannot open gamepad: ") + SDL_GetError());
        break;
      }
      int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (padSlotForInstance(instance) >= 0) {  // already open (added twice at start-up)
        // SDL counts how often a controller is opened, so this gives back the extra open and
        // leaves the first handle working.
        SDL_GameControllerClose(c);
        break;
      }
      pads_[free].controller = c;
      pads_[free].instanceId = instance;
      const char* name = SDL_GameControllerName(c);
      log::info("Input: gamepad " + std::to_string(free + 1) + " connected: " + (name ? name : "unnamed"));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      int slot = padSlotForInstance(ev.cdevice.which);
      if (slot < 0) break;
      SDL_GameControllerClose(static_cast<SDL_GameController*>(pads_[slot].controller));
      pads_[slot].controller = nullptr;
      pads_[slot].instanceId = -1;
      // The slot is already marked empty. This releases its buttons and centres its axes.
      padDisconnected(slot);
      log::info("Input: gamepad " + std::to_string(slot + 1) + " disconnected");
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int slot = padSlotForInstance(ev.cbutton.which);
      buttonEvent(slot, buttonFromSdl(ev.cbutton.button), ev.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int slot = padSlotForInstance(ev.caxis.which);
      int a = axisFromSdl(ev.caxis.axis);
      // The SDL range is not symmetric, -32768 to 32767. Dividing each side by its own limit makes
      // both ends reach exactly -1 and 1.
      if (a >= 0) axisEvent(slot, GamepadAxis(a), ev.caxis.value < 0 ? ev.caxis.value / 32768.0f : ev.caxis.value / 32767.0f);
      break;
    }
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        setScreenSize({float(ev.window.data1), float(ev.window.data2)});
      break;
    default: break;
  }
}

// ---- frame state ----------------------------------------------------------

bool InputSystem::key(int c) const { return c >= 0 && size_t(c) < keys_.size() && keys_[size_t(c)].held; }
bool InputSystem::keyDown(int c) const { return c >= 0 && size_t(c) < keys_.size() && keys_[size_t(c)].down; }
bool InputSystem::keyUp(int c) const { return c >= 0 && size_t(c) < keys_.size() && keys_[size_t(c)].up; }

namespace {
// A negative pad means "any pad": the test passes if it holds for at least one. So for pad -1,
// buttonUp can be true while another pad still holds the same button. A pad number that is too
// high gives false.
template <class Pads, class F>
bool anyPad(const Pads& pads, int pad, int button, F f) {
  if (button < 0 || button >= kGamepadButtonCount) return false;
  if (pad >= 0) return pad < kMaxGamepads && f(pads[pad].buttons[button]);
  for (int p = 0; p < kMaxGamepads; ++p)
    if (f(pads[p].buttons[button])) return true;
  return false;
}
}  // namespace

bool InputSystem::button(int pad, int b) const {
  return anyPad(pads_, pad, b, [](const Digital& d) { return d.held; });
}
bool InputSystem::buttonDown(int pad, int b) const {
  return anyPad(pads_, pad, b, [](const Digital& d) { return d.down; });
}
bool InputSystem::buttonUp(int pad, int b) const {
  return anyPad(pads_, pad, b, [](const Digital& d) { return d.up; });
}

float InputSystem::padAxis(int pad, GamepadAxis axis) const {
  int a = int(axis);
  // Unlike the button queries, a negative pad does not mean any pad here but gives 0. The value
  // returned has the dead zone already applied.
  if (pad < 0 || pad >= kMaxGamepads || a < 0 || a >= kGamepadAxisCount) return 0;
  return pads_[pad].axes[a];
}

bool InputSystem::mouseButton(int b) const { return b >= 0 && b < 3 && mouseButtons_[b].held; }
bool InputSystem::mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseButtons_[b].down; }
bool InputSystem::mouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseButtons_[b].up; }

void InputSystem::consumePointer(int id) {
  // Marks the pointer for the current frame only. An id that is not in the list is ignored.
  for (auto& p : pointers_)
    if (p.id == id) p.consumed = true;
}

int InputSystem::connectedGamepads() const {
  int n = 0;
  // Counts pads opened through SDL. Scripted or direct pad events work without a controller and do
  // not change this number.
  for (const auto& p : pads_) n += p.controller ? 1 : 0;
  return n;
}

namespace input {
namespace {
// A function-local static, so it is created on first use, whatever order other globals start up
// in.
std::string& keptClipboard() {
  static std::string text;
  return text;
}
}  // namespace

void setClipboardText(const std::string& text) {
  // Kept first, so copy and paste inside the program works without a video subsystem or when SDL
  // refuses the text.
  keptClipboard() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
    log::warning(std::string("Input: the clipboard did not take the text: ") + SDL_GetError());
}

// Returns the text last set by this program. It does not ask the system clipboard, so text copied
// elsewhere is not seen.
std::string clipboardText() { return keptClipboard(); }
}  // namespace input

}  // namespace yw
