#pragma once
// The excavator menu: title, mode choice and two pages of level buttons. It
// writes the chosen mode and level into the progress keys and loads the intro
// scene (SceneIds::Intro), which leads into the mission scene.
#include <string>

#include "game/menus/LevelMenuBase.h"

namespace yw {

class MainMenu : public LevelMenuBase {
 public:
  GameObject* levelScreenButtons = nullptr;   // first page of level buttons
  GameObject* levelScreenButtons2 = nullptr;  // second page
  // The cross-promotion button's store page (a setting).
  std::string crossPromotionUrl;

  void onStart() override;

  void ForkMode();
  void NextLevels();
  // Page 2 -> page 1 -> mode selection.
  void PreviousLevels();
  // This menu opens no page for these two; they only click.
  void MoreGamesButton();
  void RateUsButton();
  void CrossPromotionButton();

 protected:
  const char* menuName() const override { return "MainMenu"; }
  bool logsExcavatorLevel() const override { return true; }
  void loadLevelScene(int number) override;
};

}  // namespace yw
