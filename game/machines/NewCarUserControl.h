#pragma once
// Keyboard bridge to the standard car controller on the same object: every
// physics step the "Horizontal" axis steers and the "Vertical" axis is both
// the throttle and the foot brake (so pulling back brakes, then reverses).
#include "engine/scene/component.h"

namespace yw {

class CarController;

class NewCarUserControl : public Component {
 public:
  CarController* m_Car = nullptr;  // found when the component is created

  void onCreate() override;
  void onFixedStep() override;
};

}  // namespace yw
