/*
 * Adds start-up, the forklift mode, two pages of level buttons and the scene load to the shared
 * menu. onStart fills in missing progress keys, lets the base show the unlocks and then picks the
 * page from the stored level. Paging works from which panel is active rather than from a page
 * number. A valid level button ends in loadLevelScene.
 */
#include "game/menus/MainMenu.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ProgressRules.h"
#include "game/core/SceneIds.h"

namespace yw {

namespace {
constexpr int kLastLevelOfFirstPage = 10;
}  // namespace

void MainMenu::onStart() {
  using namespace ProgressKeys;
  // These defaults have to be in place first, because showStartUpUnlocks begins by reading both
  // excavator high-water keys.
  ProgressRules::writeDefaultIfAbsent(ExcavatorLevel);
  ProgressRules::writeDefaultIfAbsent(LevelsUnlockedExcavator);
  ProgressRules::writeDefaultIfAbsent(LevelsUnlockedManual);
  showStartUpUnlocks();

  // A stored level of 10 opens the first page, 11 the second.
  const bool firstPage = prefs().getInt(CurrentLevel) <= kLastLevelOfFirstPage;
  show(levelScreenButtons, "levelScreenButtons", firstPage);
  show(levelScreenButtons2, "levelScreenButtons2", !firstPage);
  highlightController();
}

void MainMenu::ForkMode() {
  openLevelSelection();
  excavatMode = false;
  prefs().setInt(ProgressKeys::GameMode, 0);
  // The excavator modes use the same row, so their open entries are closed before this mode's are
  // unlocked.
  lockAllEntries();
  unlockUpTo(ProgressKeys::LevelsUnlocked);
}

void MainMenu::NextLevels() {
  ButtonClickSound();
  show(levelScreenButtons, "levelScreenButtons", false);
  show(levelScreenButtons2, "levelScreenButtons2", true);
}

void MainMenu::PreviousLevels() {
  ButtonClickSound();
  // Goes back one step at a time: from the second page to the first, and from the first to the
  // mode panel. An unset second page counts as not showing.
  if (levelScreenButtons2 && levelScreenButtons2->activeSelf()) {
    show(levelScreenButtons, "levelScreenButtons", true);
    show(levelScreenButtons2, "levelScreenButtons2", false);
  } else {
    show(modeSelection, "modeSelection", true);
    show(levelSelection, "levelSelection", false);
  }
  using namespace ProgressKeys;
  // The panels are already switched at this point; what follows only chooses a debug line.
  if (prefs().getInt(GameMode) == 0 || excavatMode) return;
  const bool firstPageShown = levelScreenButtons && levelScreenButtons->activeSelf();
  if (prefs().getInt(CurrentLevel) <= kLastLevelOfFirstPage && firstPageShown)
    log::debug("level selector getting enabled");
  else
    log::debug("level selector getting disabled");
}

void MainMenu::MoreGamesButton() { ButtonClickSound(); }
void MainMenu::RateUsButton() { ButtonClickSound(); }

void MainMenu::CrossPromotionButton() {
  if (crossPromotionUrl.empty()) {
    logUnset("crossPromotionUrl", "no page opened");
    return;
  }
  platform::openURL(crossPromotionUrl);
}

void MainMenu::loadLevelScene(int number) {
  // Both branches load the same intro scene; buttons 1 and 2 differ only in loading it
  // asynchronously. The chosen level travels in the keys stored by PressLevelButton.
  if (number <= 2)
    Engine::current().loadSceneAsync(SceneIds::Intro.index);
  else
    Engine::current().loadScene(SceneIds::Intro.index);
}

}  // namespace yw
