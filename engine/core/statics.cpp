#include "engine/core/statics.h"

#include <vector>

namespace yw::statics {
namespace {
// Built on first use: registrations run while other files are still loading.
std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> all;
  return all;
}
}  // namespace

bool add(void (*reset)()) {
  resets().push_back(reset);
  return true;
}

void resetAll() {
  for (auto* r : resets()) r();
}

}  // namespace yw::statics
