#pragma once
// Gives a direction arrow its fixed proportions when it is created.
#include "engine/scene/component.h"

namespace yw {

class ArrowSizeManager : public Component {
 public:
  void onCreate() override;
};

}  // namespace yw
