#pragma once
// Named animation parameters on an object. Game code sets them ("Speed" of a
// walking figure); whatever plays the animation reads them. Parameters are
// created on first set and kept in a small flat list, so setting a known one
// every frame does not allocate.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace yw {

class Animator : public Component {
 public:
  void setFloat(std::string_view name, float value);
  // 0 for a parameter never set.
  float getFloat(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace yw
