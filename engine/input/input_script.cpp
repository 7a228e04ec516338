/*
 * Builds timed lists of input events, either from script text or through chained builder calls.
 * Text is cut into lines, each line becomes one event or a press and release pair, and the first
 * bad line ends the parse with an error. Both routes end in InputScript::add, which keeps the list
 * sorted by frame and stable within a frame, so a script may be written in any frame order. Pads
 * are numbered from 1 in the text and in the builders but stored from 0.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace yw {
namespace {

// Bounds absolute and relative frame numbers in scripts. With the longest hold added, the latest
// release falls on frame 1,001,000,000, well inside long long.
constexpr long long kMaxFrame = 1'000'000'000;
constexpr int kMaxHold = 1'000'000;

// Strips '\r' as well, so files with CRLF line ends parse the same as those with plain newlines.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the next whitespace-separated word.
std::string_view nextWord(std::string_view& rest) {
  // Both ends of `rest` are trimmed here and again after the cut, so callers can use rest.empty()
  // to mean "no more words". With no word left the result is an empty view.
  rest = trim(rest);
  size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  std::string_view w = rest.substr(0, end);
  rest = trim(rest.substr(end));
  return w;
}

// Succeeds only if the whole word is a number that fits T: "12x", an empty word and an overflowing
// value all fail. from_chars takes no leading '+', and for floats it accepts "inf" and "nan", so
// callers check for finite values themselves.
template <class T>
bool toNumber(std::string_view w, T& out) {
  if (w.empty()) return false;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && p == w.data() + w.size();
}

std::string lower(std::string_view s) {
  std::string r(s);
  // The cast matters: std::tolower is undefined for negative values, which plain char can give for
  // non-ASCII bytes.
  for (auto& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Matches exactly, so the caller lower-cases the name first. `out` is left alone when nothing
// matches.
bool axisFromName(std::string_view name, GamepadAxis& out) {
  static constexpr std::pair<std::string_view, GamepadAxis> kAxes[] = {
      {"leftx", GamepadAxis::LeftX},         {"lefty", GamepadAxis::LeftY},
      {"rightx", GamepadAxis::RightX},       {"righty", GamepadAxis::RightY},
      {"lefttrigger", GamepadAxis::LeftTrigger}, {"righttrigger", GamepadAxis::RightTrigger}};
  for (auto& [n, a] : kAxes)
    if (n == name) {
      out = a;
      return true;
    }
  return false;
}

// Parses one non-empty, non-comment line into events; returns what is wrong, or "".
std::string parseLine(std::string_view line, int lineNo, long long& lastFrame, InputScript& out) {
  std::string_view rest = line;
  std::string_view frameWord = nextWord(rest);
  long long frame = 0;
  // "+N" counts from the frame of the previous event line, or from 0 on the first one. The '+' is
  // cut off before the number is read, and "+-3" is still refused by the negative check.
  bool relative = !frameWord.empty() && frameWord.front() == '+';
  if (!toNumber(relative ? frameWord.substr(1) : frameWord, frame) || frame < 0)
    return "expected a frame number or +N first";
  // Checked before adding: lastFrame is at most kMaxFrame, so the sum cannot overflow.
  if (frame > kMaxFrame || (relative && frame > kMaxFrame - lastFrame))
    return "frame number too large (at most " + std::to_string(kMaxFrame) + ")";
  // After a line at frame 10, "+5" gives 15, while "+0" stays on frame 10.
  if (relative) frame += lastFrame;

  std::string device = lower(nextWord(rest));
  std::string action = lower(nextWord(rest));
  int hold = 0;
  // The hold length comes straight after the action word, before the device's own arguments, so it
  // is read here once for all devices. For example "10 button hold 3 1 0" presses button 0 of the
  // first pad at frame 10 and releases it at 13. A `hold` of 0 means no release is added.
  if (action == "hold") {
    if (!toNumber(nextWord(rest), hold) || hold < 1 || hold > kMaxHold)
      return "expected a frame count of at least 1 after \"hold\"";
  }
  auto needEnd = [&]() { return rest.empty() ? std::string() : "unexpected \"" + std::string(rest) + "\" at the end"; };
  ScriptEvent e;
  e.frame = frame;
  e.line = lineNo;
  // Events are gathered here first, so a line that turns out bad further on adds nothing to `out`.
  std::vector<ScriptEvent> evs;
  // Adds `e` and, for "hold", its release `hold` frames later.
  auto push = [&](ScriptEvent::Type type, ScriptEvent::Type release) {
    e.type = type;
    evs.push_back(e);
    if (hold) {
      e.type = release;
      // Changes the shared `e`, so push can be used only once per line.
      e.frame = frame + hold;
      evs.push_back(e);
    }
  };

  if (device == "key") {
    if (action != "down" && action != "up" && action != "hold") return "expected down, up or hold after \"key\"";
    if (rest.empty()) return "missing key name";
    // The key name is all the remaining text, not one word, so names with spaces such as "page up"
    // work. That is also why there is no needEnd check here.
    e.key = input::keyCode(lower(rest));
    if (e.key < 0) return "unknown key \"" + std::string(rest) + "\"";
    push(action == "up" ? ScriptEvent::Type::KeyUp : ScriptEvent::Type::KeyDown, ScriptEvent::Type::KeyUp);
  } else if (device == "button") {
    if (action != "down" && action != "up" && action != "hold") return "expected down, up or hold after \"button\"";
    int pad = 0, button = 0;
    if (!toNumber(nextWord(rest), pad) || pad < 1 || pad > kMaxGamepads) return "expected a gamepad number 1 to 4";
    if (!toNumber(nextWord(rest), button) || button < 0 || button >= kGamepadButtonCount)
      return "expected a button number 0 to 15";
    if (auto err = needEnd(); !err.empty()) return err;
    // Scripts count pads from 1, the stored event from 0.
    e.pad = pad - 1;
    e.index = button;
    push(action == "up" ? ScriptEvent::Type::ButtonUp : ScriptEvent::Type::ButtonDown, ScriptEvent::Type::ButtonUp);
  } else if (device == "axis") {
    // "axis" has no action word: what was read as the action is the pad.
    int pad = 0;
    GamepadAxis axis{};
    float value = 0;
    if (!toNumber(std::string_view(action), pad) || pad < 1 || pad > kMaxGamepads) return "expected a gamepad number 1 to 4";
    if (!axisFromName(lower(nextWord(rest)), axis))
      return "expected an axis: leftx, lefty, rightx, righty, lefttrigger or righttrigger";
    std::string valueWord(nextWord(rest));
    // A stream with the classic locale always reads '.' as the decimal point, whatever the global
    // locale is. Requiring eof after the read rejects trailing characters, as in "0.5x".
    std::istringstream vs(valueWord);
    vs.imbue(std::locale::classic());
    if (valueWord.empty() || !(vs >> value) || !vs.eof() || !std::isfinite(value) || value < -1 || value > 1)
      return "expected an axis value from -1 to 1";
    if (auto err = needEnd(); !err.empty()) return err;
    e.type = ScriptEvent::Type::Axis;
    e.pad = pad - 1;
    e.index = int(axis);
    e.value = value;
    evs.push_back(e);
  } else if (device == "pointer") {
    if (action != "press" && action != "move" && action != "release" && action != "hold")
      return "expected press, move, release or hold after \"pointer\"";
    int id = 0;
    if (!toNumber(nextWord(rest), id) || id < 0 || id >= kMaxPointers) return "expected a pointer id 0 to 10";
    e.index = id;
    // A release takes no coordinates. When it is played, the pointer's last position is used.
    if (action != "release") {
      if (!toNumber(nextWord(rest), e.position.x) || !toNumber(nextWord(rest), e.position.y) ||
          !std::isfinite(e.position.x) || !std::isfinite(e.position.y))
        return "expected the position as two numbers X Y in window pixels";
    }
    if (auto err = needEnd(); !err.empty()) return err;
    push(action == "move"      ? ScriptEvent::Type::PointerMove
         : action == "release" ? ScriptEvent::Type::PointerRelease
                               : ScriptEvent::Type::PointerPress,
         ScriptEvent::Type::PointerRelease);
  } else if (device == "ui") {
    if (action != "press" && action != "release" && action != "hold" && action != "click")
      return "expected press, release, hold or click after \"ui\"";
    if (rest.empty()) return "missing UI target name";
    // A click is a hold of one frame: press at N, release at N + 1.
    if (action == "click") hold = 1;
    // Kept in its original case, unlike key and axis names, and may contain spaces.
    e.name = std::string(rest);
    push(action == "release" ? ScriptEvent::Type::TargetRelease : ScriptEvent::Type::TargetPress,
         ScriptEvent::Type::TargetRelease);
  } else {
    return device.empty() ? "missing the device after the frame number"
                          : "unknown device \"" + device + "\" (key, button, axis, pointer or ui)";
  }
  // Stores the frame of the line itself, not that of a hold's release. After "10 key hold 30 a", a
  // line starting with "+5" is at frame 15, while the key is still down.
  lastFrame = frame;
  for (auto& ev : evs) out.add(std::move(ev));
  return {};
}

}  // namespace

void InputScript::add(ScriptEvent e) {
  // upper_bound finds the place after all events of the same frame, which keeps the order they
  // were given in. With events at 3, 5 and 5, a new one at 3 goes to index 1 and a new one at 5
  // goes to the end.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.frame,
                             [](long long f, const ScriptEvent& x) { return f < x.frame; });
  events_.insert(at, std::move(e));
}

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
  InputScript script;
  long long lastFrame = 0;
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    // With no newline left, nl is npos and substr takes the rest, so the last line needs no line
    // end.
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    std::string_view t = trim(line);
    // Blank and comment lines are skipped after lineNo was raised, so error messages match the
    // numbering in an editor. '#' starts a comment only at the beginning of a line. A text without
    // events gives an empty script, not an error.
    if (t.empty() || t.front() == '#') continue;
    std::string what = parseLine(t, lineNo, lastFrame, script);
    if (!what.empty()) {
      error = "line " + std::to_string(lineNo) + ": " + what + ": \"" + std::string(t) + "\"";
      return std::nullopt;
    }
  }
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read input script \"" + path + "\"";
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  auto script = parse(buf.str(), error);
  // Puts the path before parse's message, giving "path: line N: ...".
  if (!script) error = path + ": " + error;
  return script;
}

// ---- builders ---------------------------------------------------------------

namespace {
// Takes the pad from 1 and stores it from 0, so events without a pad pass 1 to get the default 0.
// `line` stays 0, which marks the event as built in code.
ScriptEvent event(long long frame, ScriptEvent::Type type, int pad, int index, Vec2 position = {0, 0},
                  std::string_view name = {}) {
  ScriptEvent e;
  e.frame = frame;
  e.type = type;
  e.pad = pad - 1;
  e.index = index;
  e.position = position;
  e.name = std::string(name);
  return e;
}

void addKey(InputScript& script, long long frame, ScriptEvent::Type type, std::string_view key) {
  auto e = event(frame, type, 1, 0);
  // The key is looked up when the event is built, so a misspelt name is reported at once and not
  // during playback.
  e.key = input::keyCode(key);
  if (e.key < 0) log::error("InputScript: unknown key \"" + std::string(key) + "\"; event not added");
  else script.add(e);
}
}  // namespace

InputScript& InputScript::keyDown(long long frame, std::string_view key) {
  addKey(*this, frame, ScriptEvent::Type::KeyDown, key);
  return *this;
}
InputScript& InputScript::keyUp(long long frame, std::string_view key) {
  addKey(*this, frame, ScriptEvent::Type::KeyUp, key);
  return *this;
}
InputScript& InputScript::keyHold(long long frame, int frames, std::string_view key) {
  // At least one frame, so the release always falls after the press: a `frames` of 0 or less acts
  // as 1. The other hold builders do the same.
  return keyDown(frame, key).keyUp(frame + std::max(frames, 1), key);
}
InputScript& InputScript::buttonDown(long long frame, int pad, int button) {
  // The numbers are not checked here. InputSystem::buttonEvent ignores a pad or button out of
  // range when the event is played.
  add(event(frame, ScriptEvent::Type::ButtonDown, pad, button));
  return *this;
}
InputScript& InputScript::buttonUp(long long frame, int pad, int button) {
  add(event(frame, ScriptEvent::Type::ButtonUp, pad, button));
  return *this;
}
InputScript& InputScript::buttonHold(long long frame, int frames, int pad, int button) {
  return buttonDown(frame, pad, button).buttonUp(frame + std::max(frames, 1), pad, button);
}
InputScript& InputScript::axis(long long frame, int pad, GamepadAxis axis, float value) {
  auto e = event(frame, ScriptEvent::Type::Axis, pad, int(axis));
  // Stored as given. InputSystem::axisEvent limits it to -1..1 during playback.
  e.value = value;
  add(e);
  return *this;
}
InputScript& InputScript::pointerPress(long long frame, int pointer, Vec2 position) {
  add(event(frame, ScriptEvent::Type::PointerPress, 1, pointer, position));
  return *this;
}
InputScript& InputScript::pointerMove(long long frame, int pointer, Vec2 position) {
  add(event(frame, ScriptEvent::Type::PointerMove, 1, pointer, position));
  return *this;
}
InputScript& InputScript::pointerRelease(long long frame, int pointer) {
  add(event(frame, ScriptEvent::Type::PointerRelease, 1, pointer));
  return *this;
}
InputScript& InputScript::pointerHold(long long frame, int frames, int pointer, Vec2 position) {
  return pointerPress(frame, pointer, position).pointerRelease(frame + std::max(frames, 1), pointer);
}
InputScript& InputScript::targetPress(long long frame, std::string_view target) {
  add(event(frame, ScriptEvent::Type::TargetPress, 1, 0, {0, 0}, target));
  return *this;
}
InputScript& InputScript::targetRelease(long long frame, std::string_view target) {
  add(event(frame, ScriptEvent::Type::TargetRelease, 1, 0, {0, 0}, target));
  return *this;
}
InputScript& InputScript::targetHold(long long frame, int frames, std::string_view target) {
  return targetPress(frame, target).targetRelease(frame + std::max(frames, 1), target);
}

}  // namespace yw
