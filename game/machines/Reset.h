#pragma once
// Development key: R reloads the running scene.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace yw {

class Reset : public Component {
 public:
  // Recorded at creation; nothing reads them.
  Transform* _tr = nullptr;
  Vec3 curPos{0, 0, 0};

  void onCreate() override;
  void onUpdate() override;
};

}  // namespace yw
