#pragma once
// Scripted input for headless runs and tests: key, gamepad and pointer events
// at given frame numbers. Parsed from the text format of docs/script-format.md
// (`yardworks --script FILE`) or built in code. Play it with InputSystem::play.
//
// A frame number is the engine frame in which the event is seen, counted from
// the frame where playback starts (0 = that frame). Events of one frame apply
// in the order given, before any callback of that frame runs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace yw {

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
constexpr int kGamepadAxisCount = 6;
constexpr int kMaxGamepads = 4;
constexpr int kGamepadButtonCount = 16;
constexpr int kMaxPointers = 11;  // the mouse and ten touches

struct ScriptEvent {
  enum class Type {
    KeyDown,
    KeyUp,
    ButtonDown,     // gamepad `pad` (0-based), button `index`
    ButtonUp,
    Axis,           // gamepad `pad`, axis `index`, `value` (device sign: down is positive)
    PointerPress,   // pointer `index` at `position`
    PointerMove,
    PointerRelease,
    TargetPress,    // a pointer press on the UI target `name` (see InputSystem::setTargetResolver)
    TargetRelease,
  };
  long long frame = 0;
  Type type = Type::KeyDown;
  int key = -1;          // key code (Key* constants of input.h), for KeyDown/KeyUp
  int pad = 0;
  int index = 0;
  float value = 0;
  Vec2 position{0, 0};
  std::string name;      // TargetPress/TargetRelease
  int line = 0;          // source line, 0 when built in code
};

class InputScript {
 public:
  // Parses the text format. On a malformed line returns nothing and sets
  // `error` to "line N: <what is wrong>: <the line>".
  static std::optional<InputScript> parse(std::string_view text, std::string& error);
  // Reads and parses a file; a missing or unreadable file is an error too.
  static std::optional<InputScript> load(const std::string& path, std::string& error);

  // Builders for tests; each returns *this. A bad key name logs one error and
  // adds nothing.
  InputScript& keyDown(long long frame, std::string_view key);
  InputScript& keyUp(long long frame, std::string_view key);
  // Down at `frame`, up at `frame + frames`: held for `frames` frames.
  InputScript& keyHold(long long frame, int frames, std::string_view key);
  // `pad` and `button` as in "joystick <pad> button <button>" (pad from 1).
  InputScript& buttonDown(long long frame, int pad, int button);
  InputScript& buttonUp(long long frame, int pad, int button);
  InputScript& buttonHold(long long frame, int frames, int pad, int button);
  InputScript& axis(long long frame, int pad, GamepadAxis axis, float value);
  InputScript& pointerPress(long long frame, int pointer, Vec2 position);
  InputScript& pointerMove(long long frame, int pointer, Vec2 position);
  InputScript& pointerRelease(long long frame, int pointer);
  InputScript& pointerHold(long long frame, int frames, int pointer, Vec2 position);
  InputScript& targetPress(long long frame, std::string_view target);
  InputScript& targetRelease(long long frame, std::string_view target);
  InputScript& targetHold(long long frame, int frames, std::string_view target);

  // Adds one event after those of the same frame.
  void add(ScriptEvent e);

  // Sorted by frame; events of one frame keep the order they were given in.
  const std::vector<ScriptEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }
  long long lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

 private:
  std::vector<ScriptEvent> events_;
};

}  // namespace yw
