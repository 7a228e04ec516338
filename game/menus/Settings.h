#pragma once
// The player's settings: window, picture, sound and controls. Kept in the
// settings store under keys of their own (never the progress keys), applied
// at start and whenever the settings screen changes one.
//
// Controls: every key the game reads is an action with a default key; a
// binding says which key of the keyboard plays that action (the engine's
// remap table). Two actions never share a key: bind() refuses a key in use
// and names the action holding it, swap() exchanges the two.
#include <span>
#include <string>
#include <vector>

namespace yw {

class SettingsStore;

namespace Settings {

// ---- keys (integers unless marked)
inline constexpr const char* kWindowMode = "settings.window_mode";      // 0 windowed, 1 borderless fullscreen
inline constexpr const char* kResolution = "settings.resolution";       // string "WIDTHxHEIGHT"
inline constexpr const char* kQuality = "render.quality";               // string "low" / "high"
inline constexpr const char* kMasterVolume = "settings.master_volume";  // percent 0..100
inline constexpr const char* kEffectsVolume = "settings.effects_volume";
inline constexpr const char* kLeverPattern = "settings.lever_pattern";  // 0 or 1, see LeverPattern
// Per action: "settings.key.<id>" (string, a key name), "settings.pad.<id>" (a button number).
std::string keyBindingKey(const char* actionId);
std::string padBindingKey(const char* actionId);

enum class WindowMode { Windowed = 0, Borderless = 1 };
// The two common operator patterns of an excavator's sticks.
enum class LeverPattern {
  SwingArmLeft = 0,   // left: swing and arm, right: boom and bucket
  SwingBoomLeft = 1,  // boom and arm swapped: left: swing and boom, right: arm and bucket
};

struct Resolution {
  int width = 1280, height = 720;
  bool operator==(const Resolution&) const = default;
};
std::span<const Resolution> resolutions();  // the choices, smallest first
std::string toText(Resolution r);           // "1280x720"
// "WxH" with both in the choices' range (640x360 up to 7680x4320); false otherwise.
bool parseResolution(const std::string& text, Resolution& out);

struct Action {
  const char* id;          // stable, part of the store key
  const char* label;       // what the screen shows
  const char* defaultKey;  // the key name the game reads (input.h)
};
struct PadAction {
  const char* id;
  const char* label;
  int defaultButton;  // the button number the game reads (input.h)
};
std::span<const Action> keyActions();
std::span<const PadAction> padActions();

struct Values {
  WindowMode windowMode = WindowMode::Windowed;
  Resolution resolution;
  bool highQuality = false;  // the renderer's own default: low holds 60 fps on a software renderer
  int masterVolume = 100;  // percent
  int effectsVolume = 100;
  LeverPattern leverPattern = LeverPattern::SwingArmLeft;
  std::vector<int> keys;     // per keyActions(): the key code that plays it
  std::vector<int> buttons;  // per padActions(): the gamepad button
  bool operator==(const Values&) const = default;
};

Values defaults();
// Stored values out of range or unknown are reported once each and the
// default kept for them.
Values load(const SettingsStore& store);
void save(const Values& values, SettingsStore& store);
// Sound, controls and, when a window exists and `window` is set, its mode and size.
void apply(const Values& values, bool window);
// The values applied last (defaults before any apply).
const Values& current();
// The excavator's stick pattern, for the machine's fixed step (no store read).
LeverPattern leverPattern();

// Index of the key action whose key is `keyCode` in `v`, other than `except`; -1 none.
int keyHolder(const Values& v, int keyCode, int except = -1);
int buttonHolder(const Values& v, int button, int except = -1);
// Binds action `i` to the key, unless another action holds it: then nothing
// changes and the holder's index is returned (-1 when the binding was made).
int bindKey(Values& v, int i, int keyCode);
int bindButton(Values& v, int i, int button);
// Action `i` takes `keyCode`; the action that held it takes action i's old key.
void swapKey(Values& v, int i, int keyCode);
void swapButton(Values& v, int i, int button);

}  // namespace Settings
}  // namespace yw
