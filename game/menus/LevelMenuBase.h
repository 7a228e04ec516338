#pragma once
// What the two main menus share: the title, mode and level panels, the lock
// display of one row of level entries, the steering choice of the vehicle
// package, the coming-soon placeholders and the 43 level buttons with their
// key rules. MainMenu and YardworksMainMenu add their own start-up, scene
// loads and store links.
//
// A level entry i is element i of levelLocks (its lock picture) and element i
// of levelButtonsInteract (an object carrying a Button). Unset scene fields
// log one line naming the field and skip the step that needed them.
#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace yw {

class AudioClip;
class AudioSource;
class GameObject;
class Transform;

class LevelMenuBase : public Component {
 public:
  LevelMenuBase();

  // ---- scene fields ----
  GameObject* mainMenu = nullptr;
  GameObject* modeSelection = nullptr;
  GameObject* levelSelection = nullptr;
  std::vector<Transform*> levelButtons;
  std::vector<Transform*> levelButtonsInteract;
  std::vector<Transform*> levelLocks;
  GameObject* tiltSelector = nullptr;
  GameObject* steerSelector = nullptr;
  GameObject* touchSelector = nullptr;
  GameObject* comingSoonTextCrane = nullptr;
  GameObject* comingSoonTextAirport = nullptr;
  GameObject* comingSoonTextRoad = nullptr;
  GameObject* comingSoonTextBridge = nullptr;
  std::shared_ptr<AudioClip> buttonClickSound;
  AudioSource* mainListner = nullptr;

  // ---- buttons ----
  void ButtonClickSound();
  void PlayButton();
  void ExcavatorMode();
  void ManualExcavatorMode();
  // Raise the high-water key to the level key, then unlock up to it (no
  // entry is locked first).
  void ExcavatorModeSetting();
  void ManualModeSetting();
  void CraneMode();
  void AirportMode();
  void RoadMode();
  void BridgeMode();
  void BackButton();
  void ExitBtn();
  void SetController(int index);

  // The level-button family: click, then (once per menu) write the keys of
  // button `number` (1..43) and load the next scene.
  void PressLevelButton(int number);
  void LevelOne() { PressLevelButton(1); }
  void LevelTwo() { PressLevelButton(2); }
  void LevelThree() { PressLevelButton(3); }
  void LevelFour() { PressLevelButton(4); }
  void LevelFive() { PressLevelButton(5); }
  void LevelSix() { PressLevelButton(6); }
  void LevelSeven() { PressLevelButton(7); }
  void LevelEight() { PressLevelButton(8); }
  void LevelNine() { PressLevelButton(9); }
  void LevelTen() { PressLevelButton(10); }
  void LevelEleven() { PressLevelButton(11); }
  void LevelTwelve() { PressLevelButton(12); }
  void LevelThirteen() { PressLevelButton(13); }
  void LevelFourteen() { PressLevelButton(14); }
  void LevelFifteen() { PressLevelButton(15); }
  void LevelSixteen() { PressLevelButton(16); }
  void LevelSeventeen() { PressLevelButton(17); }
  void LevelEighteen() { PressLevelButton(18); }
  void LevelNineteen() { PressLevelButton(19); }
  void LevelTwenty() { PressLevelButton(20); }
  void LevelTwentyOne() { PressLevelButton(21); }
  void LevelTwentyTwo() { PressLevelButton(22); }
  void LevelTwentyThree() { PressLevelButton(23); }
  void LevelTwentyFour() { PressLevelButton(24); }
  void LevelTwentyFive() { PressLevelButton(25); }
  void LevelTwentySix() { PressLevelButton(26); }
  void LevelTwentySeven() { PressLevelButton(27); }
  void LevelTwentyEight() { PressLevelButton(28); }
  void LevelTwentyNine() { PressLevelButton(29); }
  void LevelThirty() { PressLevelButton(30); }
  void LevelThirtyOne() { PressLevelButton(31); }
  void LevelThirtyTwo() { PressLevelButton(32); }
  void LevelThirtyThree() { PressLevelButton(33); }
  void LevelThirtyFour() { PressLevelButton(34); }
  void LevelThirtyFive() { PressLevelButton(35); }
  void LevelThirtySix() { PressLevelButton(36); }
  void LevelThirtySeven() { PressLevelButton(37); }
  void LevelThirtyEight() { PressLevelButton(38); }
  void LevelThirtyNine() { PressLevelButton(39); }
  void LevelFourty() { PressLevelButton(40); }
  void LevelFourtyOne() { PressLevelButton(41); }
  void LevelFourtyTwo() { PressLevelButton(42); }
  void LevelFourtyThree() { PressLevelButton(43); }

  // ---- lock display (also for the ad reward) ----
  // Entries in the row: the shorter of levelLocks and levelButtonsInteract.
  int entryCount() const;
  void lockEntry(int i);
  void unlockEntry(int i);
  // Locks every entry of the row (at least the twenty 0..19 the modes use);
  // entries the stored levels can never reach must not stay unlocked from
  // the start-up display.
  void lockAllEntries();
  // Unlocks entries 0 to the stored value of `key`, reading it before every
  // step; entries past the end of the row are left alone.
  void unlockUpTo(const char* key);

 protected:
  virtual const char* menuName() const = 0;
  // Buttons 24 to 43 log "Level" and the stored "ExcavatorLevel" first.
  virtual bool logsExcavatorLevel() const = 0;
  virtual void loadLevelScene(int number) = 0;

  // Shows or hides a scene field; an unset one logs and is skipped.
  void show(GameObject* o, const char* field, bool on);
  void logUnset(const char* field, const char* skipped) const;
  // The highlight of the vehicle package's current steering choice.
  void highlightController();
  // The start-up display, before any mode is chosen: unlock up to both
  // excavator high-water keys, then give "CurrentLevel" and "LevelsUnlocked"
  // their defaults, raise "LevelsUnlocked" to "CurrentLevel" and unlock up to it.
  void showStartUpUnlocks();
  // Shows the level panel after a mode was picked.
  void openLevelSelection();

  bool levelOn = false;
  bool excavatMode = false;

 private:
  void ResetText();
  void SetMobileController(int index);
  void showComingSoon(GameObject* text, const char* field);
};

}  // namespace yw
