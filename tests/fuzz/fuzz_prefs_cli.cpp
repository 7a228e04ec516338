// `yardworks prefs ...` with any arguments: words are separated by NUL bytes,
// and the store is a real one in a folder of this process.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/prefs_cli.h"
#include "engine/core/log.h"

namespace {
const std::string& dataDir() {
  static const std::string dir = [] {
    yw::log::setEchoToStderr(false);
    const auto d = std::filesystem::temp_directory_path() / ("yw_fuzz_prefs_" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

// Registered after the folder's name is made, so it runs before the name is destroyed.
void removeDataDir() {
  std::error_code ec;
  std::filesystem::remove_all(dataDir(), ec);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = dataDir();
  static const bool cleanup = std::atexit(removeDataDir) == 0;
  (void)cleanup;
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size && args.size() < 8; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += char(data[i]);
  }
  std::istringstream in("n\n");
  std::ostringstream out, err;
  const int code = runPrefsCommand(args, dir, in, out, err);
  if (code < 0 || code > 2) __builtin_trap();
  return 0;
}
