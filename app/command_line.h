#pragma once
// The yardworks command line:
//   yardworks [--headless] [--frames N] [--dt S] [--scene NAME|INDEX] [--data-dir DIR]
//             [--offline] [--screenshot FILE] [--size WxH] [--script FILE] [--angles]
//             [--level ID [--tutorial] [--autopilot]] [--dump-state FILE] [--log LEVEL]
//             [--quality low|high] [--render-scale S|auto]
//   yardworks [--data-dir DIR] prefs list | get KEY | set KEY VALUE | set-string KEY VALUE
//   yardworks [--data-dir DIR] analytics tail [N]
// Options take their value as the next argument or after '='; each is given at
// most once. Paths are checked here, so a bad one stops before the run starts.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace app {

struct CommandLine {
  bool headless = false;
  int frames = 0;  // 0: headless runs kDefaultHeadlessFrames, a window runs until closed
  float dt = 0;    // 0: headless uses 1/60, a window real time
  std::string scene;  // name or build index; empty: the default scene
  std::string dataDir;
  bool offline = false;
  std::string screenshot;
  int width = 1280, height = 720;
  bool sizeGiven = false;  // --size: the window opens at it, whatever the settings say
  std::string script;
  bool angles = false;  // log the excavator's joint angles once per simulated second
  std::string level;       // L0..L26, A0..A9, M0..M9: write its keys, start the mission scene
  bool tutorial = false;   // with --level: leave "TutorialSet" as stored
  bool autopilot = false;  // with --level: play it to its end, print one result line
  std::string dumpState;   // write a JSON snapshot of the scene here at the end of the run
  std::optional<yw::LogLevel> logLevel;  // stderr threshold; empty: as it is (warnings and errors)
  std::string quality;      // "low" or "high"; empty: as stored in the settings
  std::string renderScale;  // "auto" or 0.5..1; empty: as stored in the settings
  std::string subcommand;  // "prefs" or "analytics"; empty: run the game
  std::vector<std::string> subcommandArgs;

  static constexpr int kDefaultHeadlessFrames = 60;
};

struct ParseResult {
  std::optional<CommandLine> options;  // empty: stop with `exitCode`, printing `message`
  int exitCode = 0;
  std::string message;  // to stdout for --help, else to stderr
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
