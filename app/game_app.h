#pragma once
// Runs the game from parsed options: a desktop window with a real-time frame
// loop, or a headless run of fixed frames that can end with a screenshot.
#include "app/command_line.h"

namespace app {

// Returns the process exit status: 0 done, 1 the window, context or screenshot
// failed, 2 a bad scene or script.
int runGame(const CommandLine& options);

}  // namespace app
