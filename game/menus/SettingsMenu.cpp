/*
 * Edits a private copy of the settings, and each finished change goes through commit(), which
 * stores it, applies it and redraws the labels. Remapping is a small state machine: RemapKey() or
 * RemapButton() starts a capture, onUpdate() polls for input and either binds it or parks it as a
 * conflict, and Swap() or CancelRemap() settles that. stopCapture() is the common way back to
 * idle. Two static fields tell other menus when Esc belongs to a capture.
 */
#include "game/menus/SettingsMenu.h"

#include <algorithm>

#include "engine/core/settings_store.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace yw {

// Static, so holdsEscape() can be asked without a pointer to the settings screen; at most one
// screen captures at a time.
SettingsMenu* SettingsMenu::capturing_ = nullptr;
// Frame in which a capture last took input; -1 until the first.
long long SettingsMenu::tookFrame_ = -1;

namespace {

// A label left unset in the scene is skipped, and unchanged text is not assigned again, so
// refresh() can go over all labels each time.
void set(Text* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

std::string buttonName(int b) {
  static const char* const kNames[] = {"A",         "B",          "X",       "Y",         "Left shoulder",
                                       "Right shoulder", "Back",  "Start",   "Left stick", "Right stick",
                                       "Guide",     "D-pad up",   "D-pad down", "D-pad left", "D-pad right",
                                       "Misc"};
  // Numbers outside 0 to 15 show as "?"; 7, the default pause button, shows as "Start".
  return b >= 0 && b < 16 ? kNames[b] : "?";
}

std::string keyLabel(int code) {
  std::string name(input::keyName(code));
  // The cast is needed because toupper is undefined for negative char values.
  if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace

// The frame test covers Esc being the captured key: onUpdate() has then already ended the capture,
// and a menu updating later in that frame would still see the press and go back.
bool SettingsMenu::holdsEscape() {
  return capturing_ || (Engine::exists() && tookFrame_ == Engine::current().frameCount());
}

// Takes a fresh copy at each opening and always starts on the main page with no capture running.
// refresh() comes last because it reads the capture indices that stopCapture() resets.
void SettingsMenu::onEnable() {
  values_ = Settings::current();
  if (values_.keys.empty()) values_ = Settings::defaults();
  if (controlsPage) controlsPage->setActive(false);
  if (mainPage) mainPage->setActive(true);
  stopCapture();
  refresh();
}

// Without this, a screen closed during a capture would leave capturing_ set and Esc blocked in the
// other menus.
void SettingsMenu::onDisable() { stopCapture(); }

// With applyWindow off, the window mode and size are still stored and shown, just not applied.
void SettingsMenu::commit() {
  Settings::save(values_, prefs());
  Settings::apply(values_, applyWindow);
  refresh();
}

void SettingsMenu::refresh() {
  using namespace Settings;
  set(windowModeText, values_.windowMode == WindowMode::Borderless ? "Borderless fullscreen" : "Windowed");
  set(resolutionText, toText(values_.resolution));
  set(qualityText, values_.highQuality ? "High" : "Low");
  set(masterText, std::to_string(values_.masterVolume) + "%");
  set(effectsText, std::to_string(values_.effectsVolume) + "%");
  const bool swapped = values_.leverPattern == LeverPattern::SwingBoomLeft;
  set(patternText, swapped ? "Boom left, arm right" : "Arm left, boom right");
  set(leftStickText, swapped ? "LEFT STICK\nup/down: boom\nleft/right: swing" : "LEFT STICK\nup/down: arm\nleft/right: swing");
  set(rightStickText,
      swapped ? "RIGHT STICK\nup/down: arm\nleft/right: bucket" : "RIGHT STICK\nup/down: boom\nleft/right: bucket");
  const auto actions = keyActions();
  // Stops at the shortest list, so a scene with fewer labels than actions is fine. The action
  // being captured shows "..." in place of its key.
  for (size_t i = 0; i < keyTexts.size() && i < actions.size() && i < values_.keys.size(); ++i)
    set(keyTexts[i], std::string(actions[i].label) + ": " +
                         (int(i) == captureKey_ ? std::string("...") : keyLabel(values_.keys[i])));
  const auto pads = padActions();
  for (size_t i = 0; i < padTexts.size() && i < pads.size() && i < values_.buttons.size(); ++i)
    set(padTexts[i], std::string(pads[i].label) + ": " +
                         (int(i) == captureButton_ ? std::string("...") : "pad " + buttonName(values_.buttons[i])));
}

void SettingsMenu::ToggleWindowMode() {
  values_.windowMode =
      values_.windowMode == Settings::WindowMode::Windowed ? Settings::WindowMode::Borderless : Settings::WindowMode::Windowed;
  commit();
}

void SettingsMenu::NextResolution(int step) {
  const auto all = Settings::resolutions();
  const int n = int(all.size());
  // A size that is not among the choices gives at == n.
  int at = int(std::find(all.begin(), all.end(), values_.resolution) - all.begin());
  // The second % n is needed because % keeps the sign: with 6 sizes, stepping -1 from index 0
  // gives -1, then 5, the largest. An unlisted size goes to the first choice when stepping up and
  // to the last otherwise.
  at = at >= n ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
  values_.resolution = all[size_t(at)];
  commit();
}

void SettingsMenu::ToggleQuality() {
  values_.highQuality = !values_.highQuality;
  commit();
}

void SettingsMenu::ChangeMaster(int step) {
  // Steps past an end stop there: 95 plus 10 gives 100.
  values_.masterVolume = std::clamp(values_.masterVolume + step, 0, 100);
  commit();
}

void SettingsMenu::ChangeEffects(int step) {
  values_.effectsVolume = std::clamp(values_.effectsVolume + step, 0, 100);
  commit();
}

void SettingsMenu::ToggleLeverPattern() {
  values_.leverPattern = values_.leverPattern == Settings::LeverPattern::SwingArmLeft
                             ? Settings::LeverPattern::SwingBoomLeft
                             : Settings::LeverPattern::SwingArmLeft;
  commit();
}

void SettingsMenu::OpenControls() {
  if (mainPage) mainPage->setActive(false);
  if (controlsPage) controlsPage->setActive(true);
  refresh();
}

void SettingsMenu::CloseControls() {
  stopCapture();
  if (controlsPage) controlsPage->setActive(false);
  if (mainPage) mainPage->setActive(true);
}

// Resets the window, picture and sound as well as the controls. The prompt is set after the
// capture is stopped and the defaults are committed.
void SettingsMenu::ResetDefaults() {
  stopCapture();
  const Settings::Values d = Settings::defaults();
  values_ = d;
  commit();
  set(promptText, "Defaults restored");
}

void SettingsMenu::RemapKey(int i) {
  if (i < 0 || size_t(i) >= values_.keys.size()) return;
  // Drops any earlier capture or unanswered conflict, so captureKey_ and captureButton_ are never
  // both set; onUpdate() tells the two kinds apart by captureKey_ alone.
  stopCapture();
  captureKey_ = i;
  capturing_ = this;
  set(promptText, std::string("Press the new key for ") + Settings::keyActions()[size_t(i)].label);
  refresh();
}

void SettingsMenu::RemapButton(int i) {
  if (i < 0 || size_t(i) >= values_.buttons.size()) return;
  stopCapture();
  captureButton_ = i;
  capturing_ = this;
  set(promptText, std::string("Press the new gamepad button for ") + Settings::padActions()[size_t(i)].label);
  refresh();
}

void SettingsMenu::onUpdate() {
  // While a conflict waits for its answer, further presses are not read.
  if (capturing_ != this || pendingCode_ >= 0) return;
  const bool isKey = captureKey_ >= 0;
  const int code = isKey ? input::rawKeyDown() : input::rawButtonDown();
  if (code < 0) return;
  // Recorded before stopCapture() clears capturing_, so holdsEscape() stays true for the rest of
  // this frame.
  tookFrame_ = Engine::current().frameCount();
  const int i = isKey ? captureKey_ : captureButton_;
  const int holder = isKey ? Settings::bindKey(values_, i, code) : Settings::bindButton(values_, i, code);
  // The index and code are already known to be valid, so a negative holder means the binding was
  // made. The capture ends before commit(), so its refresh() shows the new key and not "...".
  if (holder < 0) {
    stopCapture();
    commit();
    set(promptText, "");
    return;
  }
  // Taken: wait for Swap or Cancel.
  pendingCode_ = code;
  // The capture stays open: Swap() still needs the action index, and Esc stays held meanwhile.
  pendingIsKey_ = isKey;
  const std::string what = isKey ? keyLabel(code) : "pad " + buttonName(code);
  const char* other = isKey ? Settings::keyActions()[size_t(holder)].label : Settings::padActions()[size_t(holder)].label;
  set(promptText, what + " is already used by " + other + ". Swap the two keys?");
  if (conflictRow) conflictRow->setActive(true);
}

// The swap has to come before stopCapture(), which clears both the action index and the pending
// code. Without a pending conflict nothing happens.
void SettingsMenu::Swap() {
  if (pendingCode_ < 0) return;
  if (pendingIsKey_) Settings::swapKey(values_, captureKey_, pendingCode_);
  else Settings::swapButton(values_, captureButton_, pendingCode_);
  stopCapture();
  commit();
  set(promptText, "Swapped");
}

void SettingsMenu::CancelRemap() {
  stopCapture();
  set(promptText, "");
  refresh();
}

void SettingsMenu::stopCapture() {
  captureKey_ = captureButton_ = pendingCode_ = -1;
  // Another screen's capture is left alone.
  if (capturing_ == this) capturing_ = nullptr;
  if (conflictRow) conflictRow->setActive(false);
}

// Undoes one layer per call, innermost first. A waiting conflict counts as a capture, since its
// action index is still set.
bool SettingsMenu::Back() {
  if (!gameObject().activeInHierarchy()) return false;
  if (captureKey_ >= 0 || captureButton_ >= 0) {
    CancelRemap();
  } else if (controlsPage && controlsPage->activeSelf()) {
    CloseControls();
  } else {
    gameObject().setActive(false);
  }
  return true;
}

}  // namespace yw
