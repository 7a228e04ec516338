#pragma once
// The construction-site menu of the menu scene: title, mode choice and one
// page of level buttons, store links, and two rewarded-ad offers (500 coins,
// one more unlocked construction-site level). Level 1 goes through the intro
// scene (SceneIds::Intro); every other level loads the mission scene (GamePlay).
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/platform.h"
#include "game/menus/LevelMenuBase.h"

namespace yw {

class SettingsMenu;
class Text;

class YardworksMainMenu : public LevelMenuBase {
 public:
  // The menu of the running scene: set at start, cleared when destroyed. The
  // ad manager's level reward goes through it.
  static YardworksMainMenu* instance;

  // Store pages (settings).
  std::string developerPageUrl;
  std::string gamePageUrl;

  // The panels every button may answer with, and the settings screen.
  GameObject* notice = nullptr;       // a short message, hidden after kNoticeSeconds
  Text* noticeText = nullptr;
  GameObject* quitConfirm = nullptr;  // "Quit the game?"
  GameObject* linkPanel = nullptr;    // a link that could not be opened, with Copy
  Text* linkText = nullptr;
  GameObject* settingsPanel = nullptr;
  SettingsMenu* settings = nullptr;
  static constexpr float kNoticeSeconds = 2;

  YardworksMainMenu();
  void onStart() override;
  // Esc and the gamepad's Start: back one panel; on the title, ask to quit.
  void onUpdate() override;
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

  void ShowNotice(const std::string& text);
  void HideNotice();
  // A tap on locked level `number` (1-based) says what unlocks it.
  void PressLockedLevel(int number);
  void OpenSettings();
  void AskQuit();
  void CancelQuit();
  void CopyLink();
  void CloseLink();
  void Back();

 protected:
  const char* menuName() const override { return "YardworksMainMenu"; }
  bool logsExcavatorLevel() const override { return false; }
  void loadLevelScene(int number) override;

 private:
  void openStorePage(const std::string& url, const char* field);
  // The link being opened, shown in linkPanel if the opener fails.
  std::string openingUrl_;
  std::shared_ptr<const std::atomic<platform::OpenState>> opening_;
  void showNewestLevelMarker();
};

}  // namespace yw
