#pragma once
// Runs the game from parsed options: a desktop window with a real-time frame
// loop, or a headless run of fixed frames that can end with a screenshot.
#include <functional>
#include <string>

#include "app/command_line.h"

namespace yw {
class Engine;
}

namespace app {

// What tests put in place of the game's own pieces.
struct RunHooks {
  // Called after the game's scenes are registered: may add or replace some
  // (a stand-in for the mission scene).
  std::function<void(yw::Engine&)> registerScenes;
  // The level files' folder; empty: the content's (content::levelsDir()).
  std::string levelsDir;
};

// Returns the process exit status: 0 done, 1 the window, context or screenshot
// failed, 2 a bad scene, script or level file. With --autopilot: 0 only when
// the level completed, 1 when it failed or timed out; the result line goes to
// stdout.
int runGame(const CommandLine& options, const RunHooks& hooks = {});

}  // namespace app
