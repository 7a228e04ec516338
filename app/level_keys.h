#pragma once
// What `--level ID` writes before the mission scene loads: what the menus
// write for that level (the mode keys, the level key and, unless
// `keepTutorial`, "TutorialSet" 1). Other keys stay as stored, so stale keys
// can be tested on purpose. The runner's job, not the autopilot's: the
// autopilot never writes a key.
#include "autopilot/level_id.h"

namespace app {

void writeLevelKeys(const autopilot::LevelId& level, bool keepTutorial);

}  // namespace app
