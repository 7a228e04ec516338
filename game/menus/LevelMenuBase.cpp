/*
 * Drives the shared part of the main menus: moving between panels, showing which levels are open
 * and starting one. A mode button opens the level panel, stores the mode keys, locks the whole row
 * and unlocks it again up to the stored progress. A level button then turns its number into keys
 * for the next scene and leaves the load to the derived menu. Progress lives in the stored
 * settings rather than in members, so the order of writes and unlocks matters.
 */
#include "game/menus/LevelMenuBase.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ProgressRules.h"
#include "packages/vehicles/vehicle_settings.h"

namespace yw {

namespace {
constexpr int kLastLevelButton = 43;
constexpr float kComingSoonSeconds = 2;
}  // namespace

// invoke looks ResetText up by this string, so the name here and the one in showComingSoon must
// stay the same.
LevelMenuBase::LevelMenuBase() { registerMethod("ResetText", &LevelMenuBase::ResetText); }

void LevelMenuBase::logUnset(const char* field, const char* skipped) const {
  log::error(std::string(menuName()) + " on " + gameObject().name() + ": " + field + " is not set; " + skipped);
}

void LevelMenuBase::show(GameObject* o, const char* field, bool on) {
  if (!o) {
    logUnset(field, on ? "nothing to show" : "nothing to hide");
    return;
  }
  o->setActive(on);
}

// ---- panels --------------------------------------------------------------------------

void LevelMenuBase::ButtonClickSound() {
  if (!mainListner) {
    logUnset("mainListner", "click not played");
    return;
  }
  if (!buttonClickSound) {
    logUnset("buttonClickSound", "click not played");
    return;
  }
  mainListner->playOneShot(buttonClickSound);
}

void LevelMenuBase::PlayButton() {
  ButtonClickSound();
  show(mainMenu, "mainMenu", false);
  show(modeSelection, "modeSelection", true);
}

void LevelMenuBase::openLevelSelection() {
  show(modeSelection, "modeSelection", false);
  show(levelSelection, "levelSelection", true);
}

// Locking comes before unlocking because unlockUpTo only opens entries: one left open by the
// start-up display or by another mode would otherwise stay open.
void LevelMenuBase::ExcavatorMode() {
  openLevelSelection();
  prefs().setInt(ProgressKeys::GameMode, 1);
  prefs().setInt(ProgressKeys::ManualMode, 0);
  lockAllEntries();
  unlockUpTo(ProgressKeys::ExcavatorLevel);
}

void LevelMenuBase::ManualExcavatorMode() {
  openLevelSelection();
  prefs().setInt(ProgressKeys::GameMode, 1);
  prefs().setInt(ProgressKeys::ManualMode, 1);
  lockAllEntries();
  unlockUpTo(ProgressKeys::ManualLevel);
}

void LevelMenuBase::ExcavatorModeSetting() {
  ProgressRules::raiseExcavatorHighWater();
  unlockUpTo(ProgressKeys::LevelsUnlockedExcavator);
}

void LevelMenuBase::ManualModeSetting() {
  ProgressRules::raiseManualHighWater();
  unlockUpTo(ProgressKeys::LevelsUnlockedManual);
}

void LevelMenuBase::BackButton() {
  show(mainMenu, "mainMenu", true);
  show(modeSelection, "modeSelection", false);
}

void LevelMenuBase::ExitBtn() {
  ButtonClickSound();
  platform::quit();
}

// ---- coming soon ---------------------------------------------------------------------

void LevelMenuBase::showComingSoon(GameObject* text, const char* field) {
  show(text, field, true);
  // ResetText hides all four texts, so nothing has to remember which one was shown.
  invoke("ResetText", kComingSoonSeconds);
}

void LevelMenuBase::CraneMode() { showComingSoon(comingSoonTextCrane, "comingSoonTextCrane"); }
void LevelMenuBase::AirportMode() { showComingSoon(comingSoonTextAirport, "comingSoonTextAirport"); }
void LevelMenuBase::RoadMode() { showComingSoon(comingSoonTextRoad, "comingSoonTextRoad"); }
void LevelMenuBase::BridgeMode() { showComingSoon(comingSoonTextBridge, "comingSoonTextBridge"); }

void LevelMenuBase::ResetText() {
  show(comingSoonTextCrane, "comingSoonTextCrane", false);
  show(comingSoonTextAirport, "comingSoonTextAirport", false);
  show(comingSoonTextRoad, "comingSoonTextRoad", false);
  show(comingSoonTextBridge, "comingSoonTextBridge", false);
}

// ---- steering choice -----------------------------------------------------------------

void LevelMenuBase::SetController(int index) {
  ButtonClickSound();
  SetMobileController(index);
}

void LevelMenuBase::SetMobileController(int index) {
  if (index < 0 || index > 2) {
    log::error(std::string(menuName()) + ": no mobile controller type " + std::to_string(index) +
               " (0 touch, 1 tilt, 2 steering wheel); nothing changed");
    return;
  }
  VehicleSettings::setMobileController(index);
  // Reads the choice back from the vehicle package instead of using index, so the selectors show
  // what the package really holds.
  highlightController();
}

void LevelMenuBase::highlightController() {
  const int type = int(VehicleSettings::mobileController());
  // A type outside 0 to 2 leaves the selectors unchanged. Otherwise exactly one is lit: type 1
  // hides touch, shows tilt and hides the steering wheel.
  if (type < 0 || type > 2) return;
  show(touchSelector, "touchSelector", type == 0);
  show(tiltSelector, "tiltSelector", type == 1);
  show(steerSelector, "steerSelector", type == 2);
}

// ---- lock display --------------------------------------------------------------------

int LevelMenuBase::entryCount() const { return int(std::min(levelLocks.size(), levelButtonsInteract.size())); }

void LevelMenuBase::lockEntry(int i) {
  if (i < 0 || i >= entryCount()) return;
  // Picture and button are handled apart: a null element, or an object without a Button, skips
  // just its own half of the entry.
  if (Transform* lock = levelLocks[size_t(i)]) lock->gameObject().setActive(true);
  if (Transform* b = levelButtonsInteract[size_t(i)])
    if (auto* button = b->gameObject().getComponent<Button>()) button->interactable = false;
}

void LevelMenuBase::unlockEntry(int i) {
  if (i < 0 || i >= entryCount()) return;
  if (Transform* lock = levelLocks[size_t(i)]) lock->gameObject().setActive(false);
  if (Transform* b = levelButtonsInteract[size_t(i)])
    if (auto* button = b->gameObject().getComponent<Button>()) button->interactable = true;
}

void LevelMenuBase::lockAllEntries() {
  for (int i = 0; i < entryCount(); ++i) lockEntry(i);
}

void LevelMenuBase::unlockUpTo(const char* key) {
  // The row's end is tested first, so the rule is not asked about an entry that does not exist.
  // The loop stops at the first entry the rule refuses and closes nothing, so a lower stored value
  // leaves entries that are already open as they are.
  for (int i = 0; i < entryCount() && ProgressRules::unlocksEntry(key, i); ++i) unlockEntry(i);
}

void LevelMenuBase::showStartUpUnlocks() {
  using namespace ProgressKeys;
  // Nothing is locked between the three unlock calls, so the furthest one wins: if they reach
  // entries 3, 5 and 2, entries 0 to 5 end up open in a row of at least six.
  unlockUpTo(LevelsUnlockedExcavator);
  unlockUpTo(LevelsUnlockedManual);
  // Both defaults are written before the raise, which works on these two keys, and the raise comes
  // before the last unlock so that the row shows the raised value.
  ProgressRules::writeDefaultIfAbsent(CurrentLevel);
  ProgressRules::writeDefaultIfAbsent(LevelsUnlocked);
  ProgressRules::raiseLevelsUnlockedToCurrentLevel();
  unlockUpTo(LevelsUnlocked);
}

// ---- level buttons -------------------------------------------------------------------

void LevelMenuBase::PressLevelButton(int number) {
  ButtonClickSound();
  // A number out of range returns before levelOn is set, so a valid press still works afterwards.
  if (number < 1 || number > kLastLevelButton) {
    log::error(std::string(menuName()) + ": no level button " + std::to_string(number) + " (1 to 43); ignored");
    return;
  }
  // The first valid press wins: a second tap while the scene loads still clicks, but it cannot
  // overwrite the stored keys or start another load.
  if (levelOn) return;
  levelOn = true;

  using namespace ProgressKeys;
  SettingsStore& store = prefs();
  // Buttons count from 1, the stored levels from 0. Button 10 stores 9 under the active-level key;
  // button 11 stores 10 under the two-way key, so the count carries on there instead of starting
  // again.
  if (number <= 10) {
    store.setInt(ProgressRules::activeLevelKey(), number - 1);
  } else if (number <= 23) {
    store.setInt(ProgressRules::twoWayLevelKey(), number - 1);
  } else {
    if (logsExcavatorLevel()) log::debug("Level" + std::to_string(store.getInt(ExcavatorLevel)));
    if (number >= 34) store.setInt(ManualMode, 1);
    store.setInt(GameMode, 1);
    // The excavator count does start again: button 24 stores 0, button 34 stores 10 with
    // ManualMode set, and button 43 stores 19.
    store.setInt(ExcavatorLevel, number - 24);
  }
  // Comes last, so the keys are already stored when the next scene starts.
  loadLevelScene(number);
}

}  // namespace yw
