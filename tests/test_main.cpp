#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/statics.h"

namespace {
// Whatever a test leaves in the default data folder lands in a folder of this
// process, never in the player's.
std::string privateDataHome() {
  std::string dir = (std::filesystem::temp_directory_path() / "yw_data_home_XXXXXX").string();
  if (!mkdtemp(dir.data())) return {};
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  return dir;
}

// Each test starts from the process's start-of-run state, whatever the one
// before it left in class-wide statics.
struct FreshStatics : ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { yw::statics::resetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
  yw::platform::keepGlDriverResident();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  yw::log::setEchoToStderr(std::getenv("YW_LOG") != nullptr);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
  const std::string dataHome = privateDataHome();
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  if (!dataHome.empty()) std::filesystem::remove_all(dataHome, ec);
  return rc;
}
