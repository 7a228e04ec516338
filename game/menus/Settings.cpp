/*
 * Turns stored settings into a checked Values, and a Values into store entries or live audio,
 * input and window state. load() starts from defaults() and replaces only what passes its checks;
 * save() writes the same keys back; apply() pushes the result out and keeps a copy that current()
 * returns. The bind, swap and holder functions only edit or search the Values they are given, so a
 * caller has to save and apply afterwards. Bindings are matched to actions by position in the two
 * action tables.
 */
#include "game/menus/Settings.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/render_system.h"

namespace yw::Settings {

namespace {

// These are only the sizes offered for stepping; parseResolution() also accepts others in its
// range, so a loaded resolution need not appear here.
constexpr std::array<Resolution, 6> kResolutions{
    {{1024, 576}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}}};

// Every key the game's machines and menus read.
constexpr std::array<Action, 31> kActions{{
    {"drive_forward", "Drive forward", "up"},
    {"drive_back", "Drive back", "down"},
    {"steer_left", "Steer left", "left"},
    {"steer_right", "Steer right", "right"},
    {"drive_forward_alt", "Drive forward (2nd)", "w"},
    {"drive_back_alt", "Drive back (2nd)", "s"},
    {"steer_left_alt", "Steer left (2nd)", "a"},
    {"steer_right_alt", "Steer right (2nd)", "d"},
    {"handbrake", "Handbrake", "space"},
    {"forks_up", "Forks up", "page up"},
    {"forks_down", "Forks down", "page down"},
    {"pause", "Pause / back", "escape"},
    {"swing_right", "Swing right", "h"},
    {"swing_left", "Swing left", "f"},
    // T opens the arm and I lowers the boom (the stick pushed forward), as the
    // on-screen "Arm out" and "Boom down" do.
    {"arm_in", "Arm in", "g"},
    {"arm_out", "Arm out", "t"},
    {"boom_up", "Boom up", "k"},
    {"boom_down", "Boom down", "i"},
    {"bucket_curl", "Bucket curl", "l"},
    {"bucket_dump", "Bucket dump", "j"},
    {"track_right_fwd", "Right track forward", "u"},
    {"track_right_back", "Right track back", "o"},
    {"track_left_fwd", "Left track forward", "y"},
    {"track_left_back", "Left track back", "r"},
    {"auto_1", "Excavator auto move 1", "1"},
    {"auto_2", "Excavator auto move 2", "2"},
    {"auto_3", "Excavator auto move 3", "3"},
    {"auto_4", "Excavator auto move 4", "4"},
    {"auto_5", "Excavator auto move 5", "5"},
    {"auto_6", "Excavator auto move 6", "6"},
    {"confirm", "Skip intro / confirm", "return"},
}};

// The position here is the index into Values::buttons and the screen's padTexts. The store goes by
// id instead, so reordering entries keeps saved bindings, while changing an id drops them.
constexpr std::array<PadAction, 2> kPadActions{{
    {"travel_toggle", "Travel / dig mode", 1},
    {"pause", "Pause / back", 7},
}};

// Written only by apply(): a Values that was loaded or edited has no effect on play until it is
// applied.
Values g_current = defaults();

// A missing key falls back silently, a bad one with a log line. Both ends are valid: a stored 0
// stays 0, while 101 or -1 gives the fallback.
int percent(const SettingsStore& store, const char* key, int fallback) {
  if (!store.hasKey(key)) return fallback;
  const int v = store.getInt(key);
  if (v >= 0 && v <= 100) return v;
  log::error(std::string("settings ") + key + ": " + std::to_string(v) + " is not 0 to 100; using " +
             std::to_string(fallback));
  return fallback;
}

}  // namespace

// The separate prefixes matter because both tables have an action with the id "pause"; with one
// shared prefix the two bindings would overwrite each other.
std::string keyBindingKey(const char* actionId) { return std::string("settings.key.") + actionId; }
std::string padBindingKey(const char* actionId) { return std::string("settings.pad.") + actionId; }

std::span<const Resolution> resolutions() { return kResolutions; }
std::span<const Action> keyActions() { return kActions; }
std::span<const PadAction> padActions() { return kPadActions; }

std::string toText(Resolution r) { return std::to_string(r.width) + "x" + std::to_string(r.height); }

// Leaves out untouched on failure, which load() relies on to keep the default size.
bool parseResolution(const std::string& text, Resolution& out) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  // The last %c catches trailing text: "1280x720" yields three fields and passes, "1280x720p"
  // yields four and fails, and "1280*720" fails on the separator.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
  if (w < 640 || h < 360 || w > 7680 || h > 4320) return false;
  out = {w, h};
  return true;
}

// Pushes one entry per action in table order, so keys[i] belongs to kActions[i] and buttons[i] to
// kPadActions[i].
Values defaults() {
  Values v;
  for (const Action& a : kActions) v.keys.push_back(input::keyCode(a.defaultKey));
  for (const PadAction& a : kPadActions) v.buttons.push_back(a.defaultButton);
  return v;
}

Values load(const SettingsStore& store) {
  Values v = defaults();
  if (store.hasKey(kWindowMode)) {
    const int m = store.getInt(kWindowMode);
    // Checked before the cast, so the enum never holds a value without a name.
    if (m == 0 || m == 1) v.windowMode = WindowMode(m);
    else log::error(std::string("settings ") + kWindowMode + ": " + std::to_string(m) + " is not 0 or 1; windowed");
  }
  if (store.hasKey(kResolution) && !parseResolution(store.getString(kResolution), v.resolution))
    log::error(std::string("settings ") + kResolution + ": '" + store.getString(kResolution) +
               "' is not a size like 1280x720; using 1280x720");
  if (store.hasKey(kQuality)) {
    const std::string q = store.getString(kQuality);
    if (q == "low" || q == "high") v.highQuality = q == "high";
    else log::error(std::string("settings ") + kQuality + ": '" + q + "' is not low or high; using low");
  }
  v.masterVolume = percent(store, kMasterVolume, 100);
  v.effectsVolume = percent(store, kEffectsVolume, 100);
  if (store.hasKey(kLeverPattern)) {
    const int p = store.getInt(kLeverPattern);
    if (p == 0 || p == 1) v.leverPattern = LeverPattern(p);
    else log::error(std::string("settings ") + kLeverPattern + ": " + std::to_string(p) + " is not 0 or 1; using 0");
  }
  // Bindings: an unknown stored key keeps the default; where stored keys
  // collide, the actions involved go back to their defaults (repeated, since
  // a default may be another action's stored key) so no two share a key.
  const Values d = defaults();
  for (size_t i = 0; i < kActions.size(); ++i) {
    const std::string key = keyBindingKey(kActions[i].id);
    if (!store.hasKey(key)) continue;
    // A negative code means the stored name is no known key; the default already in v.keys[i] then
    // stays.
    const int code = input::keyCode(store.getString(key));
    if (code >= 0) v.keys[i] = code;
    else log::error("settings " + key + ": no key '" + store.getString(key) + "'; using " + kActions[i].defaultKey);
  }
  for (size_t i = 0; i < kPadActions.size(); ++i) {
    const std::string key = padBindingKey(kPadActions[i].id);
    if (!store.hasKey(key)) continue;
    const int b = store.getInt(key);
    if (b >= 0 && b < kGamepadButtonCount) v.buttons[i] = b;
    else log::error("settings " + key + ": no gamepad button " + std::to_string(b) + "; using " +
                    std::to_string(kPadActions[i].defaultButton));
  }
  // Example: drive_forward is stored as "left", and drive_back and steer_left both as "z". The
  // first pass resets the latter two to "down" and "left"; now steer_left collides with
  // drive_forward, which the second pass resets to "up". Bindings only ever move to their
  // defaults, so the loop ends once a pass moves none.
  auto untangle = [](std::vector<int>& now, const std::vector<int>& fallback, auto label) {
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t i = 0; i < now.size(); ++i)
        for (size_t j = i + 1; j < now.size(); ++j) {
          if (now[i] != now[j]) continue;
          log::error(std::string("settings: ") + label(i) + " and " + label(j) + " share a key; both back to default");
          for (size_t k : {i, j})
            if (now[k] != fallback[k]) now[k] = fallback[k], changed = true;
        }
    }
  };
  untangle(v.keys, d.keys, [](size_t i) { return kActions[i].label; });
  untangle(v.buttons, d.buttons, [](size_t i) { return kPadActions[i].label; });
  return v;
}

// Writes every setting, including those still at their default. The loops stop at the shorter of
// table and vector, so a Values with missing bindings leaves those keys as they were.
void save(const Values& v, SettingsStore& store) {
  store.setInt(kWindowMode, int(v.windowMode));
  store.setString(kResolution, toText(v.resolution));
  store.setString(kQuality, v.highQuality ? "high" : "low");
  store.setInt(kMasterVolume, v.masterVolume);
  store.setInt(kEffectsVolume, v.effectsVolume);
  store.setInt(kLeverPattern, int(v.leverPattern));
  // Keys are stored by name, which load() turns back into a code through input::keyCode.
  for (size_t i = 0; i < kActions.size() && i < v.keys.size(); ++i)
    store.setString(keyBindingKey(kActions[i].id), std::string(input::keyName(v.keys[i])));
  for (size_t i = 0; i < kPadActions.size() && i < v.buttons.size(); ++i)
    store.setInt(padBindingKey(kPadActions[i].id), v.buttons[i]);
}

// The window part is skipped without a render system, but the values still become current.
void apply(const Values& v, bool window) {
  AudioListener::setVolume(float(v.masterVolume) / 100.f);
  AudioListener::setEffectsVolume(float(v.effectsVolume) / 100.f);
  // The remap table is cleared first, so no binding of an earlier apply() survives beside the new
  // ones.
  input::resetBindings();
  // Game code keeps asking for the default key; the table says which key answers. With
  // drive_forward bound to "x", a query for "up" is played by "x".
  for (size_t i = 0; i < kActions.size() && i < v.keys.size(); ++i)
    input::bindKey(input::keyCode(kActions[i].defaultKey), v.keys[i]);
  for (size_t i = 0; i < kPadActions.size() && i < v.buttons.size(); ++i)
    input::bindButton(kPadActions[i].defaultButton, v.buttons[i]);
  if (window) {
    if (RenderSystem* rs = RenderSystem::current()) {
      rs->setFullscreen(v.windowMode == WindowMode::Borderless);
      rs->setWindowSize(v.resolution.width, v.resolution.height);
    }
  }
  g_current = v;
}

const Values& current() { return g_current; }
LeverPattern leverPattern() { return g_current.leverPattern; }

// Passing the action's own index as except keeps its present key from counting as a conflict.
int keyHolder(const Values& v, int keyCode, int except) {
  for (size_t i = 0; i < v.keys.size(); ++i)
    if (int(i) != except && v.keys[i] == keyCode) return int(i);
  return -1;
}

int buttonHolder(const Values& v, int button, int except) {
  for (size_t i = 0; i < v.buttons.size(); ++i)
    if (int(i) != except && v.buttons[i] == button) return int(i);
  return -1;
}

// A bad index or negative code also returns -1 with nothing changed, so callers must check both
// before reading -1 as a binding made.
int bindKey(Values& v, int i, int keyCode) {
  if (i < 0 || size_t(i) >= v.keys.size() || keyCode < 0) return -1;
  if (const int holder = keyHolder(v, keyCode, i); holder >= 0) return holder;
  v.keys[size_t(i)] = keyCode;
  return -1;
}

int bindButton(Values& v, int i, int button) {
  if (i < 0 || size_t(i) >= v.buttons.size() || button < 0) return -1;
  if (const int holder = buttonHolder(v, button, i); holder >= 0) return holder;
  v.buttons[size_t(i)] = button;
  return -1;
}

void swapKey(Values& v, int i, int keyCode) {
  if (i < 0 || size_t(i) >= v.keys.size()) return;
  // The holder takes action i's old key before that key is overwritten; in the other order both
  // would end up on keyCode. With drive_forward on "up" and drive_back on "down", giving "down" to
  // drive_forward leaves drive_back on "up".
  if (const int holder = keyHolder(v, keyCode, i); holder >= 0) v.keys[size_t(holder)] = v.keys[size_t(i)];
  v.keys[size_t(i)] = keyCode;
}

void swapButton(Values& v, int i, int button) {
  if (i < 0 || size_t(i) >= v.buttons.size()) return;
  // Same order as in swapKey(): the old button is handed over before it is replaced.
  if (const int holder = buttonHolder(v, button, i); holder >= 0) v.buttons[size_t(holder)] = v.buttons[size_t(i)];
  v.buttons[size_t(i)] = button;
}

}  // namespace yw::Settings
