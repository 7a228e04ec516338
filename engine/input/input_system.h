#pragma once
// The input subsystem: collects events from SDL and from scripts and fixes the
// state of each frame in beginFrame, so every reader in one frame (callbacks,
// fixed steps, UI) sees the same keys, axes, buttons and pointers.
//
//   engine.addSubsystem(...) via InputSystem::install(engine); the free
//   functions of input.h read the installed one (false/0 when there is none).
//
// Sections: set-up; event sources (SDL, scripts, direct); frame state.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/scene/engine.h"

namespace yw {

class InputSystem : public Subsystem {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // ---- set-up
  // Adds an InputSystem to the engine unless it has one; returns it.
  static InputSystem& install(Engine& engine);
  // The installed system, or null.
  static InputSystem* current();
  int order() const override { return -100; }  // before every other beginFrame
  void beginFrame() override;

  // Window size in window pixels (pointer coordinates use the same units).
  // SDL window resize events update it too.
  void setScreenSize(Vec2 size);
  Vec2 screenSize() const { return screen_; }

  // Initialises SDL's game controller subsystem (after SDL_Init). Controllers
  // present and plugged in later arrive as SDL events through handleSdlEvent.
  // Returns false, with one log line, when it cannot.
  static bool initGamepads();

  // ---- event sources. Everything received between two frames applies at the
  // start of the next frame.
  // One SDL_Event, as const SDL_Event*: keys, mouse, touch, controllers, window size.
  void handleSdlEvent(const void* sdlEvent);

  // Plays a script; its frame 0 is the next frame (or `firstFrame`, an
  // absolute engine frame number). Several scripts may play at once.
  void play(const InputScript& script);
  void play(const InputScript& script, long long firstFrame);
  bool scriptFinished() const { return nextScripted_ >= scripted_.size(); }

  // Resolves a UI target name to the window-pixel point a scripted press
  // should hit. Set by the UI layer; without it, or when it returns false,
  // the press is skipped with one log line.
  using TargetResolver = std::function<bool(std::string_view name, Vec2& windowPosition)>;
  void setTargetResolver(TargetResolver resolver) { resolver_ = std::move(resolver); }

  // Direct events (what SDL and scripts turn into).
  void keyEvent(int keyCode, bool down);
  void buttonEvent(int pad, int button, bool down);  // pad 0-based
  void axisEvent(int pad, GamepadAxis axis, float value);
  void pointerEvent(int pointer, bool down, Vec2 position);
  void pointerMoveEvent(int pointer, Vec2 position);
  void mouseButtonEvent(int button, bool down);
  void mouseMotionEvent(Vec2 position, Vec2 delta);
  void mouseWheelEvent(float dy);
  // A gamepad went away: its buttons go up, its axes to 0.
  void padDisconnected(int pad);

  // ---- frame state (what input.h reads)
  bool key(int code) const;
  bool keyDown(int code) const;
  bool keyUp(int code) const;
  // pad -1: any pad.
  bool button(int pad, int button) const;
  bool buttonDown(int pad, int button) const;
  bool buttonUp(int pad, int button) const;
  float padAxis(int pad, GamepadAxis axis) const;  // dead zone applied
  bool mouseButton(int b) const;
  bool mouseButtonDown(int b) const;
  bool mouseButtonUp(int b) const;
  Vec2 mousePosition() const { return mousePos_; }
  Vec2 mouseDelta() const { return mouseDeltaFrame_; }
  float mouseWheel() const { return wheelFrame_; }
  const std::vector<Pointer>& pointers() const { return pointers_; }
  void consumePointer(int id);
  int connectedGamepads() const;

  // Dead zone of the sticks: smaller deflections read 0, larger ones are
  // rescaled so that the range stays -1..1.
  static constexpr float kDeadZone = 0.2f;

 private:
  struct Digital {
    bool raw = false;       // state after the events received so far
    bool wentDown = false;  // since the last frame started
    bool wentUp = false;
    bool held = false;      // this frame's values
    bool down = false;
    bool up = false;
    void event(bool on);
    void latch();
  };
  struct PointerSlot {
    Digital state;
    Vec2 position{0, 0};
  };
  struct Pad {
    Digital buttons[kGamepadButtonCount];
    float rawAxes[kGamepadAxisCount] = {};
    float axes[kGamepadAxisCount] = {};
    void* controller = nullptr;  // SDL_GameController*
    int instanceId = -1;         // SDL joystick instance id
  };
  struct Target {
    std::string name;
    int pointer;
  };

  void applyScripted();
  void applyScriptEvent(const ScriptEvent& e);
  int freeTouchId() const;
  int padSlotForInstance(int instanceId) const;

  std::vector<Digital> keys_;
  Digital mouseButtons_[3];
  Pad pads_[kMaxGamepads];
  PointerSlot slots_[kMaxPointers];
  std::vector<Pointer> pointers_;
  Vec2 mousePos_{0, 0};
  Vec2 mouseDeltaPending_{0, 0}, mouseDeltaFrame_{0, 0};
  float wheelPending_ = 0, wheelFrame_ = 0;
  Vec2 screen_{1280, 720};
  long long touchFinger_[kMaxPointers] = {};  // SDL finger id per touch slot
  std::vector<ScriptEvent> scripted_;         // absolute frames, sorted
  size_t nextScripted_ = 0;
  long long nextFrame_ = 0;                   // frame number of the coming beginFrame
  std::vector<Target> targets_;               // scripted presses on UI targets, held
  TargetResolver resolver_;
};

}  // namespace yw
