// The construction-site menu and its companion: lock display from the unlock
// keys, level buttons (keys written, scene requested), steering choice, the
// coming-soon texts, store links and the two rewarded-ad offers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/ProgressKeys.h"
#include "game/menus/YardworksLevelSelectionSet.h"
#include "game/menus/YardworksMainMenu.h"
#include "tests/game/ads/ads_fixture.h"
#include "tests/game/menus/menu_fixture.h"
#include "game/core/SceneIds.h"

using namespace yw;
using menutest::MenuFixture;
namespace K = yw::ProgressKeys;

namespace {

// Adds the level panel's companion to the menu that the shared fixture builds, pointing it back at
// the menu, then runs one frame so the menu has started before a test looks at it.
struct YardworksMenu : MenuFixture {
  YardworksMainMenu* Start() {
    YardworksMainMenu* m = Build<YardworksMainMenu>([](YardworksMainMenu& menu) {
      // The companion sits on the level panel, so it starts only once a mode choice has shown that
      // panel, not together with the menu.
      menu.levelSelection->addComponent<YardworksLevelSelectionSet>()->mainScript = &menu;
    });
    Frames(1);
    return m;
  }
};

TEST_F(YardworksMenu, FreshInstallWritesTheDefaultsAndOpensLevelOneOnly) {
  YardworksMainMenu* m = Start();
  EXPECT_EQ(YardworksMainMenu::instance, m);
  for (const char* key : {K::ExcavatorLevel, K::LevelsUnlockedManual, K::CurrentLevel, K::LevelsUnlocked})
    EXPECT_TRUE(prefs().hasKey(key)) << key;
  EXPECT_FALSE(prefs().hasKey(K::LevelsUnlockedExcavator));  // this menu gives it no default
  // Stored levels count from zero while this counts open entries, so a stored 0 gives 1 open
  // entry.
  EXPECT_EQ(UnlockedPrefix(*m), 1);
  // The first child of a level button is the mark for the chosen level; only the entry matching
  // the stored level shows it.
  EXPECT_TRUE(m->levelButtons[0]->child(0)->gameObject().activeSelf());
  EXPECT_FALSE(m->levelButtons[1]->child(0)->gameObject().activeSelf());

  const std::function<void(YardworksMainMenu&)> modes[] = {[](YardworksMainMenu& x) { x.ForkMode(); },
                                                           [](YardworksMainMenu& x) { x.ExcavatorMode(); },
                                                           [](YardworksMainMenu& x) { x.ManualExcavatorMode(); }};
  // The modes are tried one after another on the same menu, and the frame after each lets the
  // companion act too; neither may open more than level one on a fresh store.
  for (auto& mode : modes) {
    mode(*m);
    Frames(1);
    EXPECT_EQ(UnlockedPrefix(*m), 1);
  }
}

TEST_F(YardworksMenu, StartUpRaisesLevelsUnlockedToCurrentLevelAndMarksIt) {
  Set(K::CurrentLevel, 6);
  Set(K::LevelsUnlocked, 2);
  YardworksMainMenu* m = Start();
  // CurrentLevel 6 is ahead of LevelsUnlocked 2, so start-up lifts the latter to 6. Entries 0 to 6
  // are then open, which makes seven, and entry 6 carries the mark.
  EXPECT_EQ(Get(K::LevelsUnlocked), 6);
  EXPECT_EQ(UnlockedPrefix(*m), 7);
  EXPECT_TRUE(m->levelButtons[6]->child(0)->gameObject().activeSelf());
}

// Choosing a mode relocks the row and unlocks up to that mode's key, whatever
// the start-up display showed.
TEST_F(YardworksMenu, ModeChoiceShowsTheLocksOfItsKey) {
  // A manualMode of -1 means that the choice is not expected to set that key, so it goes
  // unchecked. The unlocked count is the stored level plus one.
  struct Case {
    const char* name;
    std::function<void(YardworksMainMenu&)> choose;
    int gameMode, manualMode, unlocked;
  };
  const Case cases[] = {
      {"construction", [](YardworksMainMenu& x) { x.ForkMode(); }, 0, -1, 5},
      {"automatic", [](YardworksMainMenu& x) { x.ExcavatorMode(); }, 1, 0, 3},
      {"manual", [](YardworksMainMenu& x) { x.ManualExcavatorMode(); }, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is replaced and filled before the menu is built, because start-up reads the keys
    // and the row must open at 4 + 1 = 5 entries in every case.
    setPrefs(SettingsStore::inMemory());
    Set(K::LevelsUnlocked, 4);
    Set(K::ExcavatorLevel, 2);
    Set(K::ManualLevel, 1);
    Set(K::LevelsUnlockedExcavator, 2);
    Set(K::LevelsUnlockedManual, 1);
    YardworksMainMenu* m = Start();
    ASSERT_EQ(UnlockedPrefix(*m), 5);
    c.choose(*m);
    EXPECT_FALSE(m->modeSelection->activeSelf());
    EXPECT_TRUE(m->levelSelection->activeSelf());
    EXPECT_EQ(Get(K::GameMode), c.gameMode);
    if (c.manualMode >= 0) {
      EXPECT_EQ(Get(K::ManualMode), c.manualMode);
    }
    // Read before another frame runs, so this is the work of the mode choice alone, without the
    // companion: 4, 2 and 1 stored give 5, 3 and 2 open entries.
    EXPECT_EQ(UnlockedPrefix(*m), c.unlocked);
    // The frame after the destroy lets the old menu go before the next case builds its own.
    GameObject::destroy(&m->gameObject());
    Frames(1);
  }
}

TEST_F(YardworksMenu, CompanionOpensTheExcavatorHighWaterWhenThePanelFirstShows) {
  Set(K::ExcavatorLevel, 1);
  Set(K::LevelsUnlockedExcavator, 5);
  YardworksMainMenu* m = Start();
  m->ExcavatorMode();
  // The mode choice itself goes by ExcavatorLevel, so a stored 1 opens two entries even though the
  // high-water key holds 5.
  EXPECT_EQ(UnlockedPrefix(*m), 2);
  Frames(1);  // the level panel's companion starts
  // The companion then goes by LevelsUnlockedExcavator: 5 opens entries 0 to 5, six in all, and
  // the key keeps its value.
  EXPECT_EQ(UnlockedPrefix(*m), 6);
  EXPECT_EQ(Get(K::LevelsUnlockedExcavator), 5);
}

TEST_F(YardworksMenu, CompanionRaisesTheManualHighWaterAndLeavesConstructionAlone) {
  Set(K::ManualLevel, 3);
  Set(K::LevelsUnlockedManual, 1);
  YardworksMainMenu* m = Start();
  m->ManualExcavatorMode();
  Frames(1);
  // ManualLevel 3 is above the stored high water of 1, so the companion raises the key to 3 and
  // opens 3 + 1 = 4 entries.
  EXPECT_EQ(Get(K::LevelsUnlockedManual), 3);
  EXPECT_EQ(UnlockedPrefix(*m), 4);

  setPrefs(SettingsStore::inMemory());
  // An excavator level of 4 must not leak into construction mode: with no construction progress
  // stored only one entry opens, and the companion writes no excavator high-water key.
  Set(K::ExcavatorLevel, 4);
  YardworksMainMenu* site = Start();
  site->ForkMode();
  Frames(1);
  EXPECT_EQ(UnlockedPrefix(*site), 1);
  EXPECT_FALSE(prefs().hasKey(K::LevelsUnlockedExcavator));
}

TEST_F(YardworksMenu, LevelButtonsWriteTheirKeyAndLoadTheirScene) {
  // Buttons count from 1, stored levels from 0. Buttons 1 to 23 store the button number less 1, so
  // 23 stores 22; buttons 24 to 43 start again at 0 and store the number less 24, so 43 stores 19.
  struct Case {
    int gameMode, manualMode, button;
    const char* key;
    int value;
    const char* scene;
  };
  const Case cases[] = {
      {0, 0, 1, K::CurrentLevel, 0, yw::SceneIds::Intro.name},
      {0, 0, 2, K::CurrentLevel, 1, yw::SceneIds::GamePlay.name},
      {0, 0, 23, K::CurrentLevel, 22, yw::SceneIds::GamePlay.name},
      {1, 0, 3, K::ExcavatorLevel, 2, yw::SceneIds::GamePlay.name},
      {1, 1, 5, K::ManualLevel, 4, yw::SceneIds::GamePlay.name},
      {1, 1, 15, K::ExcavatorLevel, 14, yw::SceneIds::GamePlay.name},  // the two-way key never picks ManualLevel
      {0, 0, 24, K::ExcavatorLevel, 0, yw::SceneIds::GamePlay.name},
      {0, 0, 43, K::ExcavatorLevel, 19, yw::SceneIds::GamePlay.name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.button) + " in mode " + std::to_string(c.gameMode) + "/" +
                 std::to_string(c.manualMode));
    // The previous case ended in another scene, so the menu scene is loaded again before a new
    // menu is built.
    engine.loadSceneNow(yw::SceneIds::Menu.name);
    setPrefs(SettingsStore::inMemory());
    Set(K::GameMode, c.gameMode);
    Set(K::ManualMode, c.manualMode);
    // No case stores 7, so a 7 still there afterwards proves that the press left ManualLevel
    // alone.
    Set(K::ManualLevel, 7);
    YardworksMainMenu* m = Start();
    m->PressLevelButton(c.button);
    EXPECT_EQ(Get(c.key), c.value);
    // The cases with these buttons begin with GameMode 0, so reading 1 shows that the button
    // itself switched to excavator mode.
    if (c.button >= 24) {
      EXPECT_EQ(Get(K::GameMode), 1);
    }
    if (c.key != K::ManualLevel) {
      EXPECT_EQ(Get(K::ManualLevel), 7);
    }
    EXPECT_EQ(SceneAfterLoad(), c.scene);
  }
}

TEST_F(YardworksMenu, ExcavatorButtonsKeepManualModeAndManualButtonsSetIt) {
  Set(K::ManualMode, 1);
  YardworksMainMenu* m = Start();
  // Button 25 stores 25 - 24 = 1 and leaves the manual mode set above as it was.
  m->LevelTwentyFive();
  EXPECT_EQ(Get(K::ManualMode), 1);
  EXPECT_EQ(Get(K::ExcavatorLevel), 1);
  EXPECT_FALSE(log.contains("Level0"));  // this menu writes no level line
  EXPECT_EQ(SceneAfterLoad(), yw::SceneIds::GamePlay.name);

  engine.loadSceneNow(yw::SceneIds::Menu.name);
  setPrefs(SettingsStore::inMemory());
  YardworksMainMenu* again = Start();
  // Button 34 stores 34 - 24 = 10 in the excavator key and turns manual mode on by itself, since
  // the store was empty before.
  again->LevelThirtyFour();
  EXPECT_EQ(Get(K::ManualMode), 1);
  EXPECT_EQ(Get(K::ExcavatorLevel), 10);
}

TEST_F(YardworksMenu, OnlyTheFirstLevelPressCountsButEveryPressClicks) {
  YardworksMainMenu* m = Start();  // no listener set: each click logs that it was not played
  m->LevelThree();
  m->LevelSeven();
  // The first press stored level 2. The second would have stored 6, but it only clicks, so the log
  // holds two click lines and one level stands.
  EXPECT_EQ(Get(K::CurrentLevel), 2);
  EXPECT_EQ(log.count("YardworksMainMenu on Menu: mainListner is not set; click not played"), 2);
  EXPECT_EQ(SceneAfterLoad(), yw::SceneIds::GamePlay.name);
}

TEST_F(YardworksMenu, UnknownLevelButtonIsRefusedAndLeavesTheMenuUsable) {
  YardworksMainMenu* m = Start();
  m->PressLevelButton(44);
  EXPECT_TRUE(log.contains("YardworksMainMenu: no level button 44 (1 to 43); ignored"));
  // A refused number must not count as the one accepted press; button 4 still stores its 3.
  m->LevelFour();
  EXPECT_EQ(Get(K::CurrentLevel), 3);
}

TEST_F(YardworksMenu, SteeringChoiceGoesToTheVehiclePackageAndMovesTheHighlight) {
  // The expected state after each call. The cases run on one menu and their order matters: the
  // last one, with an index that is no type, expects what the case before it left behind.
  struct Case {
    int index;
    MobileControllerType stored;
    bool touch, tilt, steer;
  };
  const Case cases[] = {{2, MobileControllerType::SteeringWheel, false, false, true},
                        {1, MobileControllerType::Gyro, false, true, false},
                        {0, MobileControllerType::TouchScreen, true, false, false},
                        // Not a type: nothing changes (the last choice stays).
                        {7, MobileControllerType::TouchScreen, true, false, false}};
  YardworksMainMenu* m = Start();
  EXPECT_TRUE(m->touchSelector->activeSelf());  // the package's default at start-up
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    m->SetController(c.index);
    EXPECT_EQ(VehicleSettings::mobileController(), c.stored);
    EXPECT_EQ(m->touchSelector->activeSelf(), c.touch);
    EXPECT_EQ(m->tiltSelector->activeSelf(), c.tilt);
    EXPECT_EQ(m->steerSelector->activeSelf(), c.steer);
  }
  EXPECT_TRUE(log.contains(
      "YardworksMainMenu: no mobile controller type 7 (0 touch, 1 tilt, 2 steering wheel); nothing changed"));
  EXPECT_FALSE(prefs().hasKey(K::CurrentContro));  // the menu stores no key of its own
}

TEST_F(YardworksMenu, StartUpHighlightFollowsThePackagesChoice) {
  // The choice is made before the menu exists, so the highlight has to be read from the vehicle
  // package at start-up and not from a call to SetController.
  VehicleSettings::setMobileController(MobileControllerType::Gyro);
  YardworksMainMenu* m = Start();
  EXPECT_TRUE(m->tiltSelector->activeSelf());
  EXPECT_FALSE(m->touchSelector->activeSelf());
  EXPECT_FALSE(m->steerSelector->activeSelf());
}

TEST_F(YardworksMenu, ComingSoonTextHidesTwoSecondsAfterTheFirstPress) {
  YardworksMainMenu* m = Start();
  m->CraneMode();
  Frames(50, 0.02f);  // 1 s
  m->CraneMode();
  EXPECT_TRUE(m->comingSoonTextCrane->activeSelf());
  // 52 more frames make 102 x 0.02 = 2.04 s since the first press but only 1.04 s since the
  // second. A second press that restarted the wait would leave the text showing here.
  Frames(52, 0.02f);
  EXPECT_FALSE(m->comingSoonTextCrane->activeSelf());
}

TEST_F(YardworksMenu, LeavingTheMenuCancelsThePendingTextReset) {
  YardworksMainMenu* m = Start();
  m->RoadMode();
  m->setEnabled(false);
  // Three seconds pass, longer than the two-second wait, and the text still shows because
  // disabling the menu dropped the pending hide.
  Frames(150, 0.02f);
  EXPECT_TRUE(m->comingSoonTextRoad->activeSelf());
}

TEST_F(YardworksMenu, StoreButtonsOpenTheirPages) {
  std::vector<std::string> opened;
  platform::setOpenURLHandler([&](const std::string& url) { opened.push_back(url); });
  YardworksMainMenu* m = Start();
  m->developerPageUrl = "https://store.example/dev";
  m->MoreGamesButton();
  m->RateUsButton();  // no address set
  // Only the button with an address opens a page; the other one is answered with a log line.
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/dev"});
  EXPECT_TRUE(log.contains("YardworksMainMenu on Menu: gamePageUrl is not set; no page opened"));
}

TEST_F(YardworksMenu, StoredLevelsPastTheRowUnlockEveryEntryAndMarkNothing) {
  Set(K::LevelsUnlocked, 40);
  YardworksMainMenu* m = Start();
  // A stored 40 lies beyond the last entry, so the whole row opens and the mark, which needs an
  // entry with that exact index, is left out.
  EXPECT_EQ(UnlockedPrefix(*m), kEntries);
  EXPECT_TRUE(log.contains("YardworksMainMenu on Menu: levelButtons has no entry 40 for \"LevelsUnlocked\"; no level marked"));
}

TEST_F(YardworksMenu, RewardOffersDoNothingWithoutAnAdManager) {
  YardworksMainMenu* m = Start();
  m->coinsreward();
  m->levelreward();
  Frames(3);
  // Neither reward may be granted when no ad could be shown, so both keys still read 0.
  EXPECT_EQ(Get(K::coinsreward), 0);
  EXPECT_EQ(Get(K::LevelsUnlocked), 0);
}

TEST_F(YardworksMenu, InstanceClearsWhenTheMenuIsDestroyed) {
  YardworksMainMenu* m = Start();
  GameObject::destroy(&m->gameObject());
  // The frame lets the destroy take effect, after which the static pointer must not keep referring
  // to the dead menu.
  Frames(1);
  EXPECT_EQ(YardworksMainMenu::instance, nullptr);
}

// With the ad manager on the local network: the offers run the rewarded ads
// and their rewards reach the menu.
struct YardworksMenuAds : adstest::AdsFixture {
  void SetUp() override { yw::VehicleSettings::reset(); }
  YardworksMainMenu* menu = nullptr;
  // Builds only the three lists the rewards touch, 23 entries long. The level button and its
  // interact entry are the same transform, while each lock is an object of its own, so hiding a
  // lock leaves its button in place.
  void StartMenu() {
    engine.build([&] {
      menu = GameObject::create("Menu")->addComponent<YardworksMainMenu>();
      for (int i = 0; i < 23; ++i) {
        auto* button = GameObject::create("Button");
        button->addComponent<Button>();
        menu->levelButtonsInteract.push_back(&button->transform());
        menu->levelLocks.push_back(&GameObject::create("Lock")->transform());
        menu->levelButtons.push_back(&button->transform());
      }
    });
  }
};

TEST_F(YardworksMenuAds, LevelAdUnlocksOneMoreConstructionLevel) {
  // Stored before the menu starts, so the reward has a known level to add to: 3 becomes 4.
  prefs().setInt(K::LevelsUnlocked, 3);
  StartUp();
  StartMenu();
  Settle();
  menu->ForkMode();
  menu->levelreward();
  Watch();
  EXPECT_EQ(prefs().getInt(K::LevelsUnlocked), 4);
  // A hidden lock is an open level. With 4 stored, entries 0 to 4 are open and the other eighteen
  // stay locked.
  for (int i = 0; i < 23; ++i) EXPECT_EQ(!menu->levelLocks[size_t(i)]->gameObject().activeSelf(), i <= 4) << i;
  // This line would mean that the reward was stored but found no menu on which to update the
  // locks.
  EXPECT_FALSE(log.contains("Givelevel: no construction-site menu; lock step for level 4 skipped"));
}

TEST_F(YardworksMenuAds, CoinAdAddsFiveHundredCoins) {
  prefs().setInt(K::coinsreward, 40);
  StartUp();
  StartMenu();
  Settle();
  menu->coinsreward();
  Watch();
  // The reward is added to the balance and does not replace it: 40 + 500 = 540.
  EXPECT_EQ(prefs().getInt(K::coinsreward), 540);
}

}  // namespace
