#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace {
// The GL driver is loaded and unloaded with each offscreen context; once
// unloaded, what it keeps in its globals reads as leaked. Keeping the driver's
// libraries resident leaves that memory reachable, so the leak checker reports
// only our own leaks.
void keepGlDriverResident() {
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libSDL2-2.0.so.0"})
    dlopen(lib, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
}

// Whatever a test leaves in the default data folder lands in a folder of this
// process, never in the player's.
std::string privateDataHome() {
  std::string dir = (std::filesystem::temp_directory_path() / "yw_data_home_XXXXXX").string();
  if (!mkdtemp(dir.data())) return {};
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  return dir;
}
}  // namespace

int main(int argc, char** argv) {
  keepGlDriverResident();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  yw::log::setEchoToStderr(std::getenv("YW_LOG") != nullptr);
  ::testing::InitGoogleTest(&argc, argv);
  const std::string dataHome = privateDataHome();
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  if (!dataHome.empty()) std::filesystem::remove_all(dataHome, ec);
  return rc;
}
