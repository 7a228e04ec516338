#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

namespace {

// Subcommands that read and write the data folder without starting the game.
int runSubcommand(const app::CommandLine& cl) {
  if (cl.subcommand == "prefs") {
    // Wired to the settings-store command once it lands (app/prefs_cli.h).
    std::cerr << "yardworks: 'prefs' is not available yet\n";
    return 1;
  }
  if (cl.subcommand == "analytics") {
    // Wired to the analytics log command once it lands (app/analytics_cli.h).
    std::cerr << "yardworks: 'analytics' is not available yet\n";
    return 1;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.options) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << (parsed.exitCode == 0 ? "" : "\n");
    return parsed.exitCode;
  }
  if (!parsed.options->subcommand.empty()) return runSubcommand(*parsed.options);
  return app::runGame(*parsed.options);
}
