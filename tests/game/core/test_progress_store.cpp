/*
 * Checks the rules that read and write the player's progress keys, using a SQLite store in a
 * temporary folder. The fixture installs that store as the process-wide prefs(), which the rules
 * and the tests' own set and get share, so a test writes keys, calls a rule and reads the keys
 * back. Reopening the same file stands for a restart and shows what was really saved. Tables of
 * cases run on one store without clearing it, so a case has to set or delete the keys it depends
 * on before it calls a rule.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ProgressRules.h"
#include "tests/temp_dir.h"

namespace keys = yw::ProgressKeys;
namespace rules = yw::ProgressRules;
using rules::FrozenTruckRelease;
using yw::prefs;

namespace {

// The game's store on a real SQLite file in a fresh folder.
class ProgressStore : public ::testing::Test {
 protected:
  void SetUp() override { reopen(); }
  // Replacing the store lets go of the file before the temporary folder is destroyed with the
  // fixture, and leaves prefs() usable for whatever runs next.
  void TearDown() override { yw::setPrefs(yw::SettingsStore::inMemory()); }
  void reopen() {
    // The old store is dropped before the file is opened again, so that two stores never hold the
    // same file and the new one reads what was written to disk.
    yw::setPrefs(nullptr);
    yw::setPrefs(yw::SettingsStore::openFile(dir.str()));
    // A store that does not persist would make the restart checks meaningless. A failure here
    // leaves just this function: from SetUp() the test body is then skipped, but from inside a
    // test the body runs on.
    ASSERT_TRUE(prefs().persistent());
  }
  void set(const char* key, int value) { prefs().setInt(key, value); }
  int get(const char* key) { return prefs().getInt(key); }

  // What both menus do at start-up with the keys.
  void menuStart(bool excavatorMenu) {
    rules::writeDefaultIfAbsent(keys::ExcavatorLevel);
    // Skipped for the construction-site menu, which leaves this key absent.
    if (excavatorMenu) rules::writeDefaultIfAbsent(keys::LevelsUnlockedExcavator);
    rules::writeDefaultIfAbsent(keys::LevelsUnlockedManual);
    rules::writeDefaultIfAbsent(keys::CurrentLevel);
    rules::writeDefaultIfAbsent(keys::LevelsUnlocked);
    // Raises and never lowers: a current level of 5 lifts a stored 0 to 5, while a current level
    // of 2 leaves a stored 10 alone.
    rules::raiseLevelsUnlockedToCurrentLevel();
  }
  // The entries a menu's "unlock up to key" loop unlocks.
  std::vector<int> unlocked(const char* key) {
    std::vector<int> out;
    // Stops at the first entry the rule refuses, as a gap would end the menu's loop too. The limit
    // of 30 keeps the test finite if the key holds a huge value or the rule accepts each index.
    for (int i = 0; rules::unlocksEntry(key, i) && i < 30; ++i) out.push_back(i);
    return out;
  }
  // Levels are stored from 0, so a stored 5 stands for the six entries 0 to 5.
  static std::vector<int> upTo(int last) {
    std::vector<int> out;
    for (int i = 0; i <= last; ++i) out.push_back(i);
    return out;
  }

  yw::test::TempDir dir;
};

TEST_F(ProgressStore, KeysAreSpelledAsTheGameStoresThem) {
  const std::vector<std::string> expected = {
      "GameMode",    "ManualMode",    "CurrentLevel", "ExcavatorLevel",    "ManualLevel", "LevelsUnlocked",
      "LevelsUnlockedExcavator",      "LevelsUnlockedManual",              "TutorialSet", "CurrentContro",
      "coinsreward", "Coinsoff",      "ForkMat",      "ExcavatorMat",      "TruckMat",    "Showing2XRewarded",
      "GameId",      "ConsentAd"};
  std::vector<std::string> names;
  for (const auto& k : keys::all()) {
    names.push_back(k.name);
    EXPECT_EQ(k.isString, names.back() == "GameId") << k.name;
    // Compares addresses, so find() must return the table's own entry and not a copy. The loop
    // variable is a reference for the same reason.
    EXPECT_EQ(keys::find(k.name), &k);
  }
  EXPECT_EQ(names, expected);
  // The stored key has no final letter, and the correctly spelled word must not be found. The next
  // check shows that the lookup is case-sensitive. Changing either spelling would orphan values
  // already saved by players.
  EXPECT_EQ(keys::find("CurrentControl"), nullptr);
  EXPECT_EQ(keys::find("CoinsReward"), nullptr);
}

TEST_F(ProgressStore, AFreshStoreReadsDefaultsAndReadingWritesNothing) {
  for (const auto& k : keys::all()) {
    EXPECT_FALSE(prefs().hasKey(k.name)) << k.name;
    if (k.isString)
      EXPECT_EQ(prefs().getString(k.name), "") << k.name;
    else
      EXPECT_EQ(prefs().getInt(k.name), 0) << k.name;
  }
  // The results are ignored on purpose. These calls are here to show that asking a rule leaves no
  // default behind in the store, which the reopened file then confirms.
  rules::activeLevelKey();
  rules::twoWayLevelKey();
  rules::combinedExcavatorIndex();
  rules::unlocksEntry(keys::LevelsUnlocked, 3);
  reopen();
  EXPECT_TRUE(prefs().entries().empty());
}

TEST_F(ProgressStore, LevelKeysFollowModeAndControl) {
  struct Case {
    int gameMode, manualMode;  // -1: absent
    const char* active;
    const char* twoWay;
    const char* played;
    int combined;  // with "ExcavatorLevel" 6 and "ManualLevel" 4
  };
  const Case cases[] = {
      {-1, -1, keys::CurrentLevel, keys::CurrentLevel, keys::ExcavatorLevel, 6},
      {0, 0, keys::CurrentLevel, keys::CurrentLevel, keys::ExcavatorLevel, 6},
      {0, 1, keys::CurrentLevel, keys::CurrentLevel, keys::ManualLevel, 14},
      {1, 0, keys::ExcavatorLevel, keys::ExcavatorLevel, keys::ExcavatorLevel, 6},
      {1, 1, keys::ManualLevel, keys::ExcavatorLevel, keys::ManualLevel, 14},
      {1, -1, keys::ExcavatorLevel, keys::ExcavatorLevel, keys::ExcavatorLevel, 6},
      // Values no writer stores: the active key asks for 1, the others for not 0.
      {2, 2, keys::ExcavatorLevel, keys::ExcavatorLevel, keys::ManualLevel, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "GameMode " << c.gameMode << " ManualMode " << c.manualMode);
    // A value of -1 means absent, and the previous case may have written both keys, so they are
    // deleted first and set again only when the case has a value for them.
    prefs().deleteKey(keys::GameMode);
    prefs().deleteKey(keys::ManualMode);
    if (c.gameMode >= 0) set(keys::GameMode, c.gameMode);
    if (c.manualMode >= 0) set(keys::ManualMode, c.manualMode);
    set(keys::ExcavatorLevel, 6);
    set(keys::ManualLevel, 4);
    EXPECT_STREQ(rules::activeLevelKey(), c.active);
    EXPECT_STREQ(rules::twoWayLevelKey(), c.twoWay);
    EXPECT_STREQ(rules::playedExcavatorLevelKey(), c.played);
    // Manual levels are numbered after ten automatic ones: "ManualLevel" 4 gives 10 + 4 = 14,
    // while "ExcavatorLevel" 6 stays 6. The choice depends on the control alone, as the case with
    // game mode 0 and manual mode 1 shows.
    EXPECT_EQ(rules::combinedExcavatorIndex(), c.combined);
  }
}

TEST_F(ProgressStore, AFreshInstallUnlocksTheFirstLevelOfEachMode) {
  menuStart(/*excavatorMenu=*/true);
  EXPECT_EQ(unlocked(keys::LevelsUnlocked), upTo(0));
  EXPECT_EQ(unlocked(keys::LevelsUnlockedExcavator), upTo(0));
  EXPECT_EQ(unlocked(keys::LevelsUnlockedManual), upTo(0));
  EXPECT_EQ(unlocked(keys::ExcavatorLevel), upTo(0));
  // This key gets no default, yet its first level is open because an absent key reads as 0.
  EXPECT_EQ(unlocked(keys::ManualLevel), upTo(0));
  // Defaults are written for these keys only.
  for (const char* k : {keys::ExcavatorLevel, keys::LevelsUnlockedExcavator, keys::LevelsUnlockedManual,
                        keys::CurrentLevel, keys::LevelsUnlocked})
    EXPECT_TRUE(prefs().hasKey(k)) << k;
  for (const char* k : {keys::GameMode, keys::ManualMode, keys::ManualLevel}) EXPECT_FALSE(prefs().hasKey(k)) << k;
}

TEST_F(ProgressStore, TheConstructionSiteMenuGivesNoExcavatorHighWaterDefault) {
  menuStart(/*excavatorMenu=*/false);
  EXPECT_FALSE(prefs().hasKey(keys::LevelsUnlockedExcavator));
  set(keys::CurrentLevel, 2);
  menuStart(false);
  EXPECT_EQ(get(keys::CurrentLevel), 2);  // a default never overwrites
}

TEST_F(ProgressStore, ConstructionUnlocksSurviveReplaysAndRestarts) {
  menuStart(false);
  // Level 5 (stored 4) chosen and completed.
  set(keys::GameMode, 0);
  set(rules::activeLevelKey(), 4);
  // Completion adds one to the current level, so the stored 4 becomes 5.
  rules::constructionMissionCompleted();
  EXPECT_EQ(get(keys::CurrentLevel), 5);
  reopen();
  menuStart(false);
  EXPECT_EQ(unlocked(keys::LevelsUnlocked), upTo(5));  // levels 1 to 6

  // Up to level 10, then level 2 replayed and completed.
  set(keys::CurrentLevel, 10);
  menuStart(false);
  EXPECT_EQ(get(keys::LevelsUnlocked), 10);
  set(rules::activeLevelKey(), 1);
  rules::constructionMissionCompleted();
  reopen();
  menuStart(false);
  // The replay moved the current level down to 1 and its completion to 2. The unlocked levels are
  // kept under a separate key, which is why they stay at 10.
  EXPECT_EQ(get(keys::CurrentLevel), 2);
  EXPECT_EQ(unlocked(keys::LevelsUnlocked), upTo(10));  // levels 1 to 11
}

TEST_F(ProgressStore, AnExcavatorCompletionRaisesItsLevelAndOneMoreConstructionLevel) {
  struct Case {
    int manualMode;
    int excavatorAfter, manualAfter;
  };
  // Under automatic control the 3 rises to 4 and the manual 7 stays; under manual control the 7
  // rises to 8 and the 3 stays. The construction key goes from 2 to 3 in both.
  const Case cases[] = {{0, 4, 7}, {1, 3, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.manualMode);
    set(keys::GameMode, 1);
    set(keys::ManualMode, c.manualMode);
    set(keys::ExcavatorLevel, 3);
    set(keys::ManualLevel, 7);
    set(keys::LevelsUnlocked, 2);
    rules::excavatorMissionCompleted();
    reopen();
    EXPECT_EQ(get(keys::ExcavatorLevel), c.excavatorAfter);
    EXPECT_EQ(get(keys::ManualLevel), c.manualAfter);
    EXPECT_EQ(get(keys::LevelsUnlocked), 3);
  }
}

TEST_F(ProgressStore, HighWaterKeysRiseToTheLevelAndNeverFall) {
  struct Case {
    const char* level;
    const char* highWater;
    // A function pointer lets both pairs of keys run through the same checks, although each has a
    // raising function of its own.
    void (*raise)();
  };
  const Case cases[] = {{keys::ExcavatorLevel, keys::LevelsUnlockedExcavator, rules::raiseExcavatorHighWater},
                        {keys::ManualLevel, keys::LevelsUnlockedManual, rules::raiseManualHighWater}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highWater);
    // Automatic level 2 being played after level 6 was reached: the mode's
    // own display shows 1 and 2, the high-water display 1 to 6.
    set(c.level, 1);
    set(c.highWater, 5);
    EXPECT_EQ(unlocked(c.level), upTo(1));
    c.raise();
    EXPECT_EQ(get(c.highWater), 5);
    EXPECT_EQ(unlocked(c.highWater), upTo(5));
    set(c.level, 7);
    // Now the level is above the mark, so the mark follows from 5 to 7.
    c.raise();
    EXPECT_EQ(get(c.highWater), 7);
  }
}

TEST_F(ProgressStore, TheLevelRewardUnlocksOneMoreWithoutOverflow) {
  set(keys::LevelsUnlocked, 3);
  rules::levelRewardGranted();
  EXPECT_EQ(unlocked(keys::LevelsUnlocked), upTo(4));
  set(keys::LevelsUnlocked, INT_MAX);
  // Adding one to the largest int would be signed overflow, which is undefined in C++, so the rule
  // has to stop at the maximum.
  rules::levelRewardGranted();
  EXPECT_EQ(get(keys::LevelsUnlocked), INT_MAX);
}

TEST_F(ProgressStore, ReplayLowersTheTwoWayKey) {
  struct Case {
    int gameMode, manualMode;
    int currentAfter, excavatorAfter, manualAfter;
  };
  // Start: "CurrentLevel" 3, "ExcavatorLevel" 5, "ManualLevel" 6.
  const Case cases[] = {{0, 0, 2, 5, 6}, {1, 0, 3, 4, 6}, {1, 1, 3, 4, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gameMode << "/" << c.manualMode);
    set(keys::GameMode, c.gameMode);
    set(keys::ManualMode, c.manualMode);
    set(keys::CurrentLevel, 3);
    set(keys::ExcavatorLevel, 5);
    set(keys::ManualLevel, 6);
    // The two-way key ignores manual control, so a replay in manual mode lowers "ExcavatorLevel"
    // from 5 to 4 and leaves "ManualLevel" at 6, as the last case shows.
    rules::replayLastLevel();
    EXPECT_EQ(get(keys::CurrentLevel), c.currentAfter);
    EXPECT_EQ(get(keys::ExcavatorLevel), c.excavatorAfter);
    EXPECT_EQ(get(keys::ManualLevel), c.manualAfter);
  }
}

TEST_F(ProgressStore, ANegativeLevelUnlocksNothing) {
  set(keys::CurrentLevel, -1);
  EXPECT_TRUE(unlocked(keys::CurrentLevel).empty());
  // The key is absent and reads as 0, so a bare comparison of -1 with 0 would accept this index.
  // Negative indexes need a check of their own.
  EXPECT_FALSE(rules::unlocksEntry(keys::LevelsUnlocked, -1));
}

TEST_F(ProgressStore, ModeSwitchAfterTheLastLevel) {
  struct Case {
    int current, excavator;
    int gameMode, manualMode, excavatorAfter;  // -1: still absent
    // The expected return value. It is true for a current level of 44 and false for 43, although
    // both switch the game mode.
    bool menuFirst;
  };
  const Case cases[] = {
      {22, 9, -1, -1, 9, false},   // nothing to switch
      {23, 12, 1, -1, 12, false},  // construction site done: excavator mode
      {22, 10, -1, 1, 10, false},  // automatic levels done: manual control
      {22, 12, -1, 1, 10, false},
      {43, 0, 1, -1, 0, false},
      {44, 0, 1, -1, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "CurrentLevel " << c.current << " ExcavatorLevel " << c.excavator);
    prefs().deleteKey(keys::GameMode);
    prefs().deleteKey(keys::ManualMode);
    set(keys::CurrentLevel, c.current);
    set(keys::ExcavatorLevel, c.excavator);
    // The construction check comes first: with 23 and 12 the game mode changes and the 12 is left
    // as it is. With 22 and 12 the excavator branch runs instead, turns on manual control and
    // brings the level back to 10.
    EXPECT_EQ(rules::switchModeAfterLastLevel(), c.menuFirst);
    reopen();
    EXPECT_EQ(prefs().hasKey(keys::GameMode) ? get(keys::GameMode) : -1, c.gameMode);
    EXPECT_EQ(prefs().hasKey(keys::ManualMode) ? get(keys::ManualMode) : -1, c.manualMode);
    EXPECT_EQ(get(keys::ExcavatorLevel), c.excavatorAfter);
    EXPECT_EQ(get(keys::CurrentLevel), c.current);
  }
}

TEST_F(ProgressStore, FrozenTruckRelease) {
  // On the construction site the release happens once, guarded by the flag. In game mode 1 the
  // flag is ignored and the manual level decides: 2, 4, 7, 8 and 9 release, while 0, 3 and 5 do
  // not. The gas limit includes 0.1 itself, so 0.09 does nothing.
  struct Case {
    int gameMode, manualLevel;
    float gas;
    bool flag;
    FrozenTruckRelease expected;
  };
  using R = FrozenTruckRelease;
  const Case cases[] = {
      {0, 0, 0.1f, false, R::ReleaseAndSetFlag},
      {0, 2, 1.0f, false, R::ReleaseAndSetFlag},
      {0, 0, 0.09f, false, R::None},
      {0, 0, 1.0f, true, R::None},
      {0, 2, 1.0f, true, R::None},  // construction site ignores the manual level
      {1, 2, 0.1f, false, R::Release},
      {1, 4, 0.5f, false, R::Release},
      {1, 7, 0.5f, true, R::Release},  // the flag does not matter here
      {1, 8, 0.5f, false, R::Release},
      {1, 9, 0.5f, false, R::Release},
      {1, 0, 1.0f, false, R::None},
      {1, 3, 1.0f, false, R::None},
      {1, 5, 1.0f, false, R::None},
      {1, 2, 0.05f, false, R::None},
      {1, 2, -1.0f, false, R::None},
      {2, 2, 1.0f, false, R::None},
      {1, 2, std::nanf(""), false, R::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gameMode << " " << c.manualLevel << " " << c.gas << " " << c.flag);
    // The function takes its inputs as arguments and not from the store. The NaN case pins down
    // the form of the gas test: each ordered comparison with NaN is false, so the release must
    // depend on a comparison being true.
    EXPECT_EQ(rules::frozenTruckRelease(c.gameMode, c.manualLevel, c.gas, c.flag), c.expected);
  }
}

TEST_F(ProgressStore, ANegativeCoinBalanceReadsBackAsStored) {
  set(keys::coinsreward, -40);
  // Without this the value could come from memory; reopening proves that the sign survives in the
  // file.
  reopen();
  EXPECT_EQ(get(keys::coinsreward), -40);
}

}  // namespace
