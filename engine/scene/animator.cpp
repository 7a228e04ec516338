/*
 * Finds parameters by a linear search on the name, so each name has one entry and setting it again
 * overwrites the value in place.
 */
#include "engine/scene/animator.h"

namespace yw {

void Animator::setFloat(std::string_view name, float value) {
  for (auto& [n, v] : floats_)
    if (n == name) {
      v = value;
      return;
    }
  floats_.emplace_back(std::string(name), value);
}

float Animator::getFloat(std::string_view name) const {
  for (const auto& [n, v] : floats_)
    if (n == name) return v;
  // A stored 0 looks the same; hasParameter tells them apart.
  return 0;
}

bool Animator::hasParameter(std::string_view name) const {
  for (const auto& p : floats_)
    if (p.first == name) return true;
  return false;
}

}  // namespace yw
