#include "game/menus/YardworksMainMenu.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/RewardedLevelEvent.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ProgressRules.h"
#include "game/core/SceneIds.h"

namespace yw {

YardworksMainMenu* YardworksMainMenu::instance = nullptr;

void YardworksMainMenu::onStart() {
  instance = this;
  RewardedLevelEvent::Subscribe(this, [this](int level) {
    HideLevelLock(level);
    LevelsCheck();
  });
  using namespace ProgressKeys;
  ProgressRules::writeDefaultIfAbsent(ExcavatorLevel);
  ProgressRules::writeDefaultIfAbsent(LevelsUnlockedManual);
  showStartUpUnlocks();
  showNewestLevelMarker();
  highlightController();
}

void YardworksMainMenu::onDisable() { cancelInvoke(); }

void YardworksMainMenu::onDestroy() {
  if (instance == this) instance = nullptr;
  RewardedLevelEvent::Unsubscribe(this);
}

void YardworksMainMenu::showNewestLevelMarker() {
  const int entry = prefs().getInt(ProgressKeys::LevelsUnlocked);
  if (entry < 0 || size_t(entry) >= levelButtons.size() || !levelButtons[size_t(entry)]) {
    log::warning("YardworksMainMenu on " + gameObject().name() + ": levelButtons has no entry " +
                 std::to_string(entry) + " for \"LevelsUnlocked\"; no level marked");
    return;
  }
  Transform* button = levelButtons[size_t(entry)];
  if (button->childCount() == 0) {
    log::warning("YardworksMainMenu on " + gameObject().name() + ": levelButtons entry " + std::to_string(entry) +
                 " has no child to mark it");
    return;
  }
  button->child(0)->gameObject().setActive(true);
}

void YardworksMainMenu::ForkMode() {
  openLevelSelection();
  excavatMode = false;
  prefs().setInt(ProgressKeys::GameMode, 0);
  LevelsCheck();
}

void YardworksMainMenu::LevelsCheck() {
  lockAllEntries();
  unlockUpTo(ProgressKeys::LevelsUnlocked);
}

void YardworksMainMenu::HideLevelLock(int entry) {
  if (entry < 0 || size_t(entry) >= levelLocks.size() || !levelLocks[size_t(entry)]) {
    log::warning("YardworksMainMenu on " + gameObject().name() + ": levelLocks has no entry " +
                 std::to_string(entry) + "; lock not hidden");
    return;
  }
  levelLocks[size_t(entry)]->gameObject().setActive(false);
}

void YardworksMainMenu::openStorePage(const std::string& url, const char* field) {
  ButtonClickSound();
  if (url.empty()) {
    logUnset(field, "no page opened");
    return;
  }
  platform::openURL(url);
}

void YardworksMainMenu::MoreGamesButton() { openStorePage(developerPageUrl, "developerPageUrl"); }
void YardworksMainMenu::RateUsButton() { openStorePage(gamePageUrl, "gamePageUrl"); }

void YardworksMainMenu::coinsreward() {
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance) ads->ShowRewardedCoin();
}

void YardworksMainMenu::levelreward() {
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance) ads->ShowRewardedlevel();
}

void YardworksMainMenu::loadLevelScene(int number) {
  Engine& engine = Engine::current();
  if (number == 1)
    engine.loadSceneAsync(SceneIds::Intro.index);
  else if (number == 2)
    engine.loadSceneAsync(SceneIds::GamePlay.index);
  else
    engine.loadScene(SceneIds::GamePlay.index);
}

}  // namespace yw
