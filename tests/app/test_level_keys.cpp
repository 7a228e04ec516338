// --level writes what the menus would write for the level, and nothing else.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/level_keys.h"
#include "engine/core/settings_store.h"
#include "game/core/ProgressKeys.h"

namespace keys = yw::ProgressKeys;

// Fills every key with 7, writes one level's keys and compares. An expected 7 therefore means the
// key was left alone.
TEST(LevelKeys, WritesTheMenusKeysAndLeavesTheRest) {
  struct Case {
    const char* id;
    bool keepTutorial;
    std::vector<std::pair<const char*, int>> expected;
  };
  // L3 leaves ManualMode at 7, and A5 leaves CurrentLevel. M2 asks to keep the tutorial, so
  // TutorialSet stays 7, while L3 does not and gets 1.
  const Case cases[] = {
      {"L3", false, {{keys::GameMode, 0}, {keys::CurrentLevel, 3}, {keys::ManualMode, 7}, {keys::TutorialSet, 1}}},
      {"A5", false, {{keys::GameMode, 1}, {keys::ManualMode, 0}, {keys::ExcavatorLevel, 5}, {keys::CurrentLevel, 7}}},
      {"M2", true, {{keys::GameMode, 1}, {keys::ManualMode, 1}, {keys::ManualLevel, 2}, {keys::TutorialSet, 7}}},
  };
  for (const Case& c : cases) {
    // A new store for each row, so nothing written for one level can pass for the next.
    yw::setPrefs(yw::SettingsStore::inMemory());
    // Stale values everywhere: only the level's own keys may change.
    for (const char* k : {keys::GameMode, keys::ManualMode, keys::CurrentLevel, keys::ExcavatorLevel,
                          keys::ManualLevel, keys::TutorialSet, keys::LevelsUnlocked})
      yw::prefs().setInt(k, 7);
    app::writeLevelKeys(*autopilot::LevelId::parse(c.id), c.keepTutorial);
    for (const auto& [k, v] : c.expected) EXPECT_EQ(yw::prefs().getInt(k), v) << c.id << " " << k;
    EXPECT_EQ(yw::prefs().getInt(keys::LevelsUnlocked), 7) << c.id;
  }
  // The store is global; later tests get an empty one instead of the last row's values.
  yw::setPrefs(yw::SettingsStore::inMemory());
}
