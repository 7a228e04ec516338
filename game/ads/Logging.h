#pragma once
// The ad code's debug-log writer.
#include <string_view>

namespace yw {

class Logging {
 public:
  static void Log(std::string_view message);
};

}  // namespace yw
