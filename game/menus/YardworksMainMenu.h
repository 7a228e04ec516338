#pragma once
// The construction-site menu of the menu scene: title, mode choice and one
// page of level buttons, store links, and two rewarded-ad offers (500 coins,
// one more unlocked construction-site level). Level 1 goes through the intro
// scene (SceneIds::Intro); every other level loads the mission scene (GamePlay).
#include <string>

#include "game/menus/LevelMenuBase.h"

namespace yw {

class YardworksMainMenu : public LevelMenuBase {
 public:
  // The menu of the running scene: set at start, cleared when destroyed. The
  // ad manager's level reward goes through it.
  static YardworksMainMenu* instance;

  // Store pages (settings).
  std::string developerPageUrl;
  std::string gamePageUrl;

  void onStart() override;
  void onDisable() override;
  void onDestroy() override;

  void ForkMode();
  // Locks the row, then unlocks up to "LevelsUnlocked".
  void LevelsCheck();
  void MoreGamesButton();
  void RateUsButton();
  // Ask the ad manager, when there is one, for the rewarded ad.
  void coinsreward();
  void levelreward();

  // The level reward's lock step: hides the lock picture of entry `entry`.
  void HideLevelLock(int entry);

 protected:
  const char* menuName() const override { return "YardworksMainMenu"; }
  bool logsExcavatorLevel() const override { return false; }
  void loadLevelScene(int number) override;

 private:
  void openStorePage(const std::string& url, const char* field);
  void showNewestLevelMarker();
};

}  // namespace yw
