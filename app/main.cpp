#include <iostream>
#include <string>
#include <vector>

#include "app/analytics_cli.h"
#include "app/command_line.h"
#include "app/game_app.h"
#include "app/prefs_cli.h"
#include "engine/core/platform.h"

namespace {

// Subcommands that read and write the data folder without starting the game.
int runSubcommand(const app::CommandLine& cl) {
  if (cl.subcommand == "prefs") return runPrefsCommand(cl.subcommandArgs, cl.dataDir, std::cin, std::cout, std::cerr);
  if (cl.subcommand == "analytics") return runAnalyticsCommand(cl.subcommandArgs, cl.dataDir, std::cout, std::cerr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  yw::platform::ignoreFileSizeSignal();
#ifdef YW_SANITIZED
  yw::platform::keepGlDriverResident();
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.options) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << (parsed.exitCode == 0 ? "" : "\n");
    return parsed.exitCode;
  }
  if (!parsed.options->subcommand.empty()) return runSubcommand(*parsed.options);
  return app::runGame(*parsed.options);
}
