// Level files are data anyone can edit: the checks must refuse any text with
// one message, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/level_file.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (yw::log::setEchoToStderr(false), true);
  (void)quiet;
  std::string error;
  content::parseLevelFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", &error);
  return 0;
}
