#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

#include <iostream>
#include <string>
#include <vector>

#include "app/analytics_cli.h"
#include "app/command_line.h"
#include "app/game_app.h"
#include "app/prefs_cli.h"

namespace {

// Subcommands that read and write the data folder without starting the game.
int runSubcommand(const app::CommandLine& cl) {
  if (cl.subcommand == "prefs") return runPrefsCommand(cl.subcommandArgs, cl.dataDir, std::cin, std::cout, std::cerr);
  if (cl.subcommand == "analytics") return runAnalyticsCommand(cl.subcommandArgs, cl.dataDir, std::cout, std::cerr);
  return 2;
}

// Under the leak checker: the GL driver is unloaded at exit, and what it keeps
// in its globals then reads as leaked. Keeping its libraries resident leaves
// that memory reachable, so only our own leaks are reported.
void keepGlDriverResidentForLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libSDL2-2.0.so.0"})
    dlopen(lib, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  keepGlDriverResidentForLeakChecks();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.options) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << (parsed.exitCode == 0 ? "" : "\n");
    return parsed.exitCode;
  }
  if (!parsed.options->subcommand.empty()) return runSubcommand(*parsed.options);
  return app::runGame(*parsed.options);
}
