/*
 * Maps a parsed level id to the stored keys that pick the mode and the level.
 */
#include "app/level_keys.h"

#include "engine/core/settings_store.h"
#include "game/core/ProgressKeys.h"

namespace app {

void writeLevelKeys(const autopilot::LevelId& level, bool keepTutorial) {
  namespace keys = yw::ProgressKeys;
  using Family = autopilot::LevelId::Family;
  yw::SettingsStore& p = yw::prefs();
  p.setInt(keys::GameMode, level.family == Family::Construction ? 0 : 1);
  // Construction leaves the stored ManualMode as it was, since only the other families set it.
  if (level.family != Family::Construction) p.setInt(keys::ManualMode, level.family == Family::Manual ? 1 : 0);
  p.setInt(level.key(), level.number);
  if (!keepTutorial) p.setInt(keys::TutorialSet, 1);
}

}  // namespace app
