/*
 * Feeds two input axes to the car controller each physics step. The controller is looked up once
 * at creation, and without it the steps do nothing.
 */
#include "game/machines/NewCarUserControl.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/car_controller.h"

namespace yw {

void NewCarUserControl::onCreate() {
  m_Car = gameObject().getComponent<CarController>();
  if (!m_Car)
    log::error("NewCarUserControl on " + gameObject().name() + ": no car controller on the object; the keys drive nothing");
}

void NewCarUserControl::onFixedStep() {
  if (!m_Car) return;
  const float h = input::getAxis("Horizontal");
  const float v = input::getAxis("Vertical");
  // Pulling back fully sends move(h, -1, -1, 0).
  m_Car->move(h, v, v, 0);
}

}  // namespace yw
