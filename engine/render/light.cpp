/*
 * Keeps a list of enabled lights in the order they were enabled; the main light is the earliest
 * one still enabled, or null when none is.
 */
#include "engine/render/light.h"

#include <algorithm>

namespace yw {
namespace {
std::vector<Light*>& lights() {
  static std::vector<Light*> v;
  return v;
}
}  // namespace

Light* Light::main() { return lights().empty() ? nullptr : lights().front(); }
void Light::onEnable() {
  if (std::find(lights().begin(), lights().end(), this) == lights().end()) lights().push_back(this);
}
void Light::onDisable() { std::erase(lights(), this); }

}  // namespace yw
