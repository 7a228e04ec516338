// The excavator menu: its start-up defaults and page, the lock display of the
// modes and high-water settings, the 43 level buttons (keys written, intro
// scene loaded), the page-back button and its log lines, and its inert links.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ProgressKeys.h"
#include "game/menus/MainMenu.h"
#include "tests/game/menus/menu_fixture.h"
#include "game/core/SceneIds.h"

using namespace yw;
using menutest::MenuFixture;
namespace K = yw::ProgressKeys;

namespace {

struct ExcavatorMenu : MenuFixture {
  // The two pages are top-level objects, both shown, so the start-up choice
  // is what hides one of them.
  MainMenu* Start() {
    // The pages are assigned while the menu is being built, because the start code that picks one
    // of them runs in the frame below.
    MainMenu* m = Build<MainMenu>([](MainMenu& menu) {
      menu.levelScreenButtons = GameObject::create("Page1");
      menu.levelScreenButtons2 = GameObject::create("Page2");
    });
    Frames(1);
    return m;
  }
  // A fresh menu scene with a fresh store, then `keys` written before start.
  // A load an earlier level button requested is let through first, so it
  // cannot replace the new menu.
  MainMenu* Restart(const std::function<void()>& keys = [] {}) {
    Frames(3);
    // The order matters: the new store has to be in place before keys() writes to it, and both
    // must come before Start(), whose frame reads the stored values and fills in defaults.
    // Clearing the log makes later counts belong to this menu alone.
    engine.loadSceneNow(yw::SceneIds::Menu.name);
    setPrefs(SettingsStore::inMemory());
    log.clear();
    keys();
    return Start();
  }
  static bool Page1(const MainMenu& m) { return m.levelScreenButtons->activeSelf(); }
  static bool Page2(const MainMenu& m) { return m.levelScreenButtons2->activeSelf(); }
};

using Handler = void (LevelMenuBase::*)();
// The scene's buttons call these by name; entry i is button i + 1.
const Handler kLevelHandlers[43] = {
    &LevelMenuBase::LevelOne,          &LevelMenuBase::LevelTwo,          &LevelMenuBase::LevelThree,
    &LevelMenuBase::LevelFour,         &LevelMenuBase::LevelFive,         &LevelMenuBase::LevelSix,
    &LevelMenuBase::LevelSeven,        &LevelMenuBase::LevelEight,        &LevelMenuBase::LevelNine,
    &LevelMenuBase::LevelTen,          &LevelMenuBase::LevelEleven,       &LevelMenuBase::LevelTwelve,
    &LevelMenuBase::LevelThirteen,     &LevelMenuBase::LevelFourteen,     &LevelMenuBase::LevelFifteen,
    &LevelMenuBase::LevelSixteen,      &LevelMenuBase::LevelSeventeen,    &LevelMenuBase::LevelEighteen,
    &LevelMenuBase::LevelNineteen,     &LevelMenuBase::LevelTwenty,       &LevelMenuBase::LevelTwentyOne,
    &LevelMenuBase::LevelTwentyTwo,    &LevelMenuBase::LevelTwentyThree,  &LevelMenuBase::LevelTwentyFour,
    &LevelMenuBase::LevelTwentyFive,   &LevelMenuBase::LevelTwentySix,    &LevelMenuBase::LevelTwentySeven,
    &LevelMenuBase::LevelTwentyEight,  &LevelMenuBase::LevelTwentyNine,   &LevelMenuBase::LevelThirty,
    &LevelMenuBase::LevelThirtyOne,    &LevelMenuBase::LevelThirtyTwo,    &LevelMenuBase::LevelThirtyThree,
    &LevelMenuBase::LevelThirtyFour,   &LevelMenuBase::LevelThirtyFive,   &LevelMenuBase::LevelThirtySix,
    &LevelMenuBase::LevelThirtySeven,  &LevelMenuBase::LevelThirtyEight,  &LevelMenuBase::LevelThirtyNine,
    &LevelMenuBase::LevelFourty,       &LevelMenuBase::LevelFourtyOne,    &LevelMenuBase::LevelFourtyTwo,
    &LevelMenuBase::LevelFourtyThree,
};

TEST_F(ExcavatorMenu, FreshInstallWritesEveryDefaultAndOpensEntryZeroOnly) {
  MainMenu* m = Start();
  for (const char* key : {K::ExcavatorLevel, K::LevelsUnlockedExcavator, K::LevelsUnlockedManual, K::CurrentLevel,
                          K::LevelsUnlocked}) {
    // Presence is checked apart from the value, because reading an absent key also gives 0.
    EXPECT_TRUE(prefs().hasKey(key)) << key;
    EXPECT_EQ(Get(key), 0) << key;
  }
  // The start code leaves these two keys absent; they are written only by later choices, so their
  // absence still means that no choice was made.
  EXPECT_FALSE(prefs().hasKey(K::ManualLevel));
  EXPECT_FALSE(prefs().hasKey(K::GameMode));
  // An unlock value is the index of the last open entry, so a stored 0 opens one entry and the
  // prefix is the value plus one.
  EXPECT_EQ(UnlockedPrefix(*m), 1);

  const std::function<void(MainMenu&)> modes[] = {[](MainMenu& x) { x.ForkMode(); },
                                                  [](MainMenu& x) { x.ExcavatorMode(); },
                                                  [](MainMenu& x) { x.ManualExcavatorMode(); }};
  // Each mode reads its own unlock key, and on a new store all of them read 0, so every choice
  // leaves just the first entry open.
  for (auto& mode : modes) {
    mode(*m);
    EXPECT_EQ(UnlockedPrefix(*m), 1);
  }
}

TEST_F(ExcavatorMenu, StartUpKeepsStoredDefaultsAndShowsTheWidestOfTheThreeUnlocks) {
  struct Case {
    int excavatorHigh, manualHigh, unlocked, current;
    int unlockedAfter, prefix;
  };
  // The prefix is the largest of the two high-water keys and the updated LevelsUnlocked, plus one.
  // In the first row that is max(5, 1, 2) + 1 = 6; in the third, LevelsUnlocked first rises from 3
  // to 9, which gives 10.
  const Case cases[] = {
      {5, 1, 2, 0, 2, 6},    // automatic high-water widest
      {1, 7, 2, 0, 2, 8},    // manual high-water widest
      {1, 1, 3, 9, 9, 10},   // LevelsUnlocked raised to CurrentLevel
      {0, 0, 12, 4, 12, 13}, // a replay never lowers LevelsUnlocked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.excavatorHigh) + "/" + std::to_string(c.manualHigh) + "/" +
                 std::to_string(c.unlocked) + "/" + std::to_string(c.current));
    MainMenu* m = Restart([&] {
      Set(K::ExcavatorLevel, 3);
      Set(K::LevelsUnlockedExcavator, c.excavatorHigh);
      Set(K::LevelsUnlockedManual, c.manualHigh);
      Set(K::LevelsUnlocked, c.unlocked);
      Set(K::CurrentLevel, c.current);
    });
    // The stored 3 shows that start-up fills in a default only where the key is missing.
    EXPECT_EQ(Get(K::ExcavatorLevel), 3);
    EXPECT_EQ(Get(K::LevelsUnlockedExcavator), c.excavatorHigh);  // start-up does not raise the high-waters
    EXPECT_EQ(Get(K::LevelsUnlocked), c.unlockedAfter);
    EXPECT_EQ(UnlockedPrefix(*m), c.prefix);
  }
}

TEST_F(ExcavatorMenu, StartPageFollowsCurrentLevel) {
  struct Case {
    std::optional<int> current;
    bool secondPage;
  };
  // The switch lies between 10 and 11, so both sides of it are listed. An absent key behaves like
  // 0 and opens the first page.
  const Case cases[] = {{std::nullopt, false}, {0, false}, {10, false}, {11, true}, {22, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current ? std::to_string(*c.current) : "absent");
    MainMenu* m = Restart([&] {
      if (c.current) Set(K::CurrentLevel, *c.current);
    });
    EXPECT_EQ(Page1(*m), !c.secondPage);
    EXPECT_EQ(Page2(*m), c.secondPage);
  }
}

TEST_F(ExcavatorMenu, ModeChoiceRelocksTheRowAndUnlocksUpToItsKey) {
  struct Case {
    const char* name;
    std::function<void(MainMenu&)> choose;
    int gameMode, manualMode, prefix;
  };
  // Each prefix comes from a different key plus one: LevelsUnlocked 4 gives 5, ExcavatorLevel 2
  // gives 3 and ManualLevel 1 gives 2. The distinct values make a mode that reads the wrong key
  // fail.
  const Case cases[] = {
      {"construction", [](MainMenu& x) { x.ForkMode(); }, 0, 1, 5},  // ManualMode left as stored
      {"automatic", [](MainMenu& x) { x.ExcavatorMode(); }, 1, 0, 3},
      {"manual", [](MainMenu& x) { x.ManualExcavatorMode(); }, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The automatic high-water of 8 is set well above the three mode values, so the start-up
    // display is wider than any of the modes should leave it.
    MainMenu* m = Restart([] {
      Set(K::ManualMode, 1);
      Set(K::LevelsUnlocked, 4);
      Set(K::ExcavatorLevel, 2);
      Set(K::ManualLevel, 1);
      Set(K::LevelsUnlockedExcavator, 8);
      Set(K::LevelsUnlockedManual, 1);
    });
    m->PlayButton();
    EXPECT_FALSE(m->mainMenu->activeSelf());
    // Nine open entries before the choice prove that the smaller prefix afterwards comes from
    // locking the row again, and not from entries that were never opened.
    ASSERT_EQ(UnlockedPrefix(*m), 9);
    c.choose(*m);
    EXPECT_FALSE(m->modeSelection->activeSelf());
    EXPECT_TRUE(m->levelSelection->activeSelf());
    EXPECT_EQ(Get(K::GameMode), c.gameMode);
    // The stored 1 makes the difference visible: the automatic mode resets it to 0, while the
    // construction mode does not touch it.
    EXPECT_EQ(Get(K::ManualMode), c.manualMode);
    EXPECT_EQ(UnlockedPrefix(*m), c.prefix);
  }
}

// The settings raise the high-water key to the level key, never lower it, and
// widen the display without locking anything first.
TEST_F(ExcavatorMenu, ModeSettingsRaiseTheHighWaterAndNeverLowerIt) {
  struct Case {
    const char* name;
    std::function<void(MainMenu&)> mode, setting;
    const char *levelKey, *highKey;
    int level, high, highAfter, prefix;
  };
  const auto autoMode = [](MainMenu& x) { x.ExcavatorMode(); };
  const auto autoSetting = [](MainMenu& x) { x.ExcavatorModeSetting(); };
  const auto manualMode = [](MainMenu& x) { x.ManualExcavatorMode(); };
  const auto manualSetting = [](MainMenu& x) { x.ManualModeSetting(); };
  // In each pair the level key is first above and then below the high-water key. The stored result
  // is the larger one: 4 over 2 raises it to 4, while 1 under 6 keeps 6. The prefix is that result
  // plus one.
  const Case cases[] = {
      {"automatic raised", autoMode, autoSetting, K::ExcavatorLevel, K::LevelsUnlockedExcavator, 4, 2, 4, 5},
      {"automatic kept", autoMode, autoSetting, K::ExcavatorLevel, K::LevelsUnlockedExcavator, 1, 6, 6, 7},
      {"manual raised", manualMode, manualSetting, K::ManualLevel, K::LevelsUnlockedManual, 3, 0, 3, 4},
      {"manual kept", manualMode, manualSetting, K::ManualLevel, K::LevelsUnlockedManual, 2, 5, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainMenu* m = Restart([&] {
      Set(c.levelKey, c.level);
      Set(c.highKey, c.high);
    });
    c.mode(*m);
    // Choosing the mode first narrows the row to the level key, so any widening seen below is the
    // work of the setting.
    ASSERT_EQ(UnlockedPrefix(*m), c.level + 1);
    c.setting(*m);
    EXPECT_EQ(Get(c.highKey), c.highAfter);
    EXPECT_EQ(UnlockedPrefix(*m), c.prefix);
  }
}

// Every handler, in the most telling mode (excavator, manual control, every
// level key holding 7): buttons 1-10 write the active key (ManualLevel),
// 11-23 the two-way key (ExcavatorLevel, never ManualLevel), 24-43 write
// GameMode 1 and ExcavatorLevel 0-19. All load the intro scene, only buttons
// 1 and 2 asynchronously.
TEST_F(ExcavatorMenu, EveryLevelButtonWritesItsKeyAndLoadsTheIntro) {
  for (int number = 1; number <= 43; ++number) {
    SCOPED_TRACE("button " + std::to_string(number));
    // A new menu is needed for every button, since a menu accepts only its first level press.
    MainMenu* m = Restart([] {
      Set(K::GameMode, 1);
      Set(K::ManualMode, 1);
      Set(K::CurrentLevel, 7);
      Set(K::ExcavatorLevel, 7);
      // The same 7 in all three level keys lets the loop below notice a button that also writes a
      // key it should leave alone.
      Set(K::ManualLevel, 7);
    });
    (m->*kLevelHandlers[number - 1])();

    const char* written = number <= 10 ? K::ManualLevel : K::ExcavatorLevel;
    // Buttons 1 to 23 store their number minus one, so button 23 stores 22; from 24 on the count
    // starts again, so 24 stores 0 and 43 stores 19.
    const int value = number <= 23 ? number - 1 : number - 24;
    EXPECT_EQ(Get(written), value);
    for (const char* key : {K::CurrentLevel, K::ManualLevel, K::ExcavatorLevel})
      if (key != written) {
        EXPECT_EQ(Get(key), 7) << key;
      }
    EXPECT_EQ(Get(K::GameMode), 1);
    // ManualMode is already 1 here, so the buttons that set it and those that leave it look the
    // same; ExcavatorButtonsLogTheStoredLevelFirst tells them apart.
    EXPECT_EQ(Get(K::ManualMode), 1);

    Frames(1);
    const bool async = number <= 2;
    // One frame is enough for a direct load to be active, while an asynchronous one still shows
    // the menu. The check after it makes sure that both kinds end in the intro scene.
    EXPECT_EQ(engine.activeScene().name(), async ? yw::SceneIds::Menu.name : yw::SceneIds::Intro.name);
    EXPECT_EQ(SceneAfterLoad(), yw::SceneIds::Intro.name);
  }
}

// Which key buttons 1 to 23 write depends on the mode stored at the press.
TEST_F(ExcavatorMenu, LevelButtonKeyFollowsTheStoredMode) {
  struct Case {
    int gameMode, manualMode, button;
    const char* key;
    int value;
  };
  // The rows sit at the edges of the rule. Construction uses CurrentLevel from button 1 to 23
  // whatever ManualMode says; in excavator mode ManualLevel is used for button 5 but not for
  // button 15, which falls back to ExcavatorLevel.
  const Case cases[] = {
      {0, 0, 1, K::CurrentLevel, 0},    {0, 1, 10, K::CurrentLevel, 9},  {0, 0, 23, K::CurrentLevel, 22},
      {1, 0, 3, K::ExcavatorLevel, 2},  {1, 1, 5, K::ManualLevel, 4},    {1, 0, 15, K::ExcavatorLevel, 14},
      {1, 1, 15, K::ExcavatorLevel, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.button) + " in mode " + std::to_string(c.gameMode) + "/" +
                 std::to_string(c.manualMode));
    MainMenu* m = Restart([&] {
      // The modes are written straight to the store, so the press has to read them from there; no
      // mode handler is called.
      Set(K::GameMode, c.gameMode);
      Set(K::ManualMode, c.manualMode);
    });
    m->PressLevelButton(c.button);
    EXPECT_EQ(Get(c.key), c.value);
    for (const char* key : {K::CurrentLevel, K::ManualLevel, K::ExcavatorLevel})
      if (key != c.key) {
        // The keys not chosen read 0, either as the start-up default or, for ManualLevel, because
        // it is absent.
        EXPECT_EQ(Get(key), 0) << key;
      }
    EXPECT_EQ(Get(K::GameMode), c.gameMode);
    EXPECT_EQ(Get(K::ManualMode), c.manualMode);
  }
}

// Buttons 24-43 log the stored level before they overwrite it; 24-33 leave
// ManualMode as it was, 34-43 set it; buttons 1-23 log no such line.
TEST_F(ExcavatorMenu, ExcavatorButtonsLogTheStoredLevelFirst) {
  struct Case {
    int button;
    std::optional<int> manualModeBefore;
    int manualModeAfter;
    const char* line;
  };
  // The rows take both ends of each group: 24 and 33 keep ManualMode, 34 and 43 set it, and 23 is
  // the last button without the log line.
  const Case cases[] = {
      {24, std::nullopt, 0, "Level7"}, {33, 1, 1, "Level7"}, {34, 0, 1, "Level7"},
      {43, std::nullopt, 1, "Level7"}, {23, std::nullopt, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.button));
    MainMenu* m = Restart([&] {
      Set(K::ExcavatorLevel, 7);
      if (c.manualModeBefore) Set(K::ManualMode, *c.manualModeBefore);
    });
    m->PressLevelButton(c.button);
    EXPECT_EQ(Get(K::ManualMode), c.manualModeAfter);
    // An absent ManualMode reads 0 just like a stored one, so this separate check shows that
    // buttons below 34 do not create the key.
    EXPECT_EQ(prefs().hasKey(K::ManualMode), c.manualModeBefore.has_value() || c.button >= 34);
    if (c.line) {
      EXPECT_EQ(log.count(c.line), 1);
    } else {
      EXPECT_FALSE(log.contains("Level7"));
    }
    if (c.button >= 24) {
      // The new level is the button minus 24, so button 33 would log "Level9" and button 43
      // "Level19" if the write came before the log line.
      EXPECT_FALSE(log.contains("Level" + std::to_string(c.button - 24))) << "logged the new level, not the stored one";
    }
  }
}

TEST_F(ExcavatorMenu, OnlyTheFirstLevelPressCountsButEveryPressClicks) {
  MainMenu* m = Start();  // no listener set: each click logs that it was not played
  m->LevelThree();
  m->LevelTwentyFive();
  m->LevelSeven();
  // Only LevelThree takes effect. LevelSeven would have stored 6 here, and LevelTwentyFive would
  // have set ExcavatorLevel to 1 and created GameMode.
  EXPECT_EQ(Get(K::CurrentLevel), 2);
  EXPECT_EQ(Get(K::ExcavatorLevel), 0);
  EXPECT_FALSE(prefs().hasKey(K::GameMode));
  // With no listener each attempted click leaves one line, so the log serves as the click counter,
  // here and in the tests below.
  EXPECT_EQ(log.count("MainMenu on Menu: mainListner is not set; click not played"), 3);
  EXPECT_EQ(SceneAfterLoad(), yw::SceneIds::Intro.name);
}

TEST_F(ExcavatorMenu, NextLevelsShowsThePageTwo) {
  MainMenu* m = Start();
  ASSERT_TRUE(Page1(*m));
  // A store without CurrentLevel opens on page 1, which is why the first page can be asserted
  // before the press.
  m->NextLevels();
  EXPECT_FALSE(Page1(*m));
  EXPECT_TRUE(Page2(*m));
}

// Page 2 goes back to page 1, page 1 back to the mode choice; outside the
// construction mode a line says whether the level selector is enabled.
TEST_F(ExcavatorMenu, PreviousLevelsStepsBackAndLogsTheSelectorState) {
  struct Case {
    const char* name;
    int gameMode, current;
    bool fromPage2;
    const char* line;  // null: neither line
  };
  // The line depends on CurrentLevel even in excavator mode: up to 10 it says enabled, from 11 on
  // disabled. The page shown has no influence, as level 11 gives the same line from both pages.
  const Case cases[] = {
      {"page 2, level 5", 1, 5, true, "level selector getting enabled"},
      {"page 2, level 10", 1, 10, true, "level selector getting enabled"},
      {"page 2, level 11", 1, 11, true, "level selector getting disabled"},
      {"page 1, level 3", 1, 3, false, "level selector getting enabled"},
      {"page 1, level 11", 1, 11, false, "level selector getting disabled"},
      {"construction, page 2", 0, 5, true, nullptr},
      {"construction, page 1", 0, 11, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainMenu* m = Restart([&] { Set(K::CurrentLevel, c.current); });
    m->PlayButton();
    // The mode is chosen through its handler, which stores GameMode and also opens the level
    // selection that PreviousLevels steps back from.
    if (c.gameMode == 0) m->ForkMode();
    else m->ExcavatorMode();
    if (c.fromPage2) {
      m->NextLevels();
    } else {
      // The page is forced, because a stored level of 11 makes the menu open on page 2.
      m->levelScreenButtons->setActive(true);
      m->levelScreenButtons2->setActive(false);
    }
    // PlayButton and the handlers above may log as well; clearing here leaves only what
    // PreviousLevels writes.
    log.clear();
    m->PreviousLevels();

    EXPECT_TRUE(Page1(*m));
    EXPECT_FALSE(Page2(*m));
    // From page 2 the level selection stays open and only the page changes; from page 1 it closes
    // and the mode choice takes its place.
    EXPECT_EQ(m->levelSelection->activeSelf(), c.fromPage2);
    EXPECT_EQ(m->modeSelection->activeSelf(), !c.fromPage2);
    const int enabled = log.count("level selector getting enabled");
    const int disabled = log.count("level selector getting disabled");
    if (!c.line) {
      EXPECT_EQ(enabled + disabled, 0);
    } else {
      EXPECT_EQ(enabled + disabled, 1);
      EXPECT_EQ(log.count(c.line), 1);
    }
    EXPECT_EQ(log.count("MainMenu on Menu: mainListner is not set; click not played"), 1);
  }
}

TEST_F(ExcavatorMenu, BackButtonReturnsToTheTitleWithoutAClick) {
  MainMenu* m = Start();
  m->PlayButton();
  // The log is cleared after PlayButton, so a missing-listener line found below could only come
  // from BackButton.
  log.clear();
  m->BackButton();
  EXPECT_TRUE(m->mainMenu->activeSelf());
  EXPECT_FALSE(m->modeSelection->activeSelf());
  EXPECT_FALSE(log.contains("MainMenu on Menu: mainListner is not set; click not played"));
}

TEST_F(ExcavatorMenu, StoreButtonsOnlyClickAndCrossPromotionOpensItsSetting) {
  std::vector<std::string> opened;
  // The handler collects each requested address in a list, so the test can tell exactly which
  // buttons ask for a page.
  platform::setOpenURLHandler([&](const std::string& url) { opened.push_back(url); });
  MainMenu* m = Start();
  m->MoreGamesButton();
  m->RateUsButton();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log.count("MainMenu on Menu: mainListner is not set; click not played"), 2);

  m->CrossPromotionButton();
  // An empty setting is logged and opens nothing, so the first press adds no entry to the list.
  EXPECT_TRUE(log.contains("MainMenu on Menu: crossPromotionUrl is not set; no page opened"));
  m->crossPromotionUrl = "https://store.example/other";
  m->CrossPromotionButton();
  // The button was pressed twice but the list holds one address, the one set between the presses.
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/other"});
}

}  // namespace
