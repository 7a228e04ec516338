// Input scripts come from files a player or a test writes by hand.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (yw::log::setEchoToStderr(false), true);
  (void)quiet;
  std::string error;
  auto script = yw::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!script && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
