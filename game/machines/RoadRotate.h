#pragma once
// Scrolls a conveyor or road surface's texture sideways at a fixed rate.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class MeshRenderer;

class RoadRotate : public Component {
 public:
  Vec2 offset{0, 0};
  // Kept for the scenes that set it; the scroll rate is the fixed kRate.
  float speed = 0.2f;
  static constexpr float kRate = 0.2f;  // texture units per second

  void onStart() override;
  void onUpdate() override;

 private:
  WeakRef<MeshRenderer> renderer_;
  bool reported_ = false;
};

}  // namespace yw
