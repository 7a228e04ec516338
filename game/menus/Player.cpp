/*
 * Turns first and then moves along the freshly turned forward direction; scaling by deltaTime
 * keeps both speeds independent of frame rate.
 */
#include "game/menus/Player.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/transform.h"

namespace yw {

void Player::onUpdate() {
  const float dt = time::deltaTime();
  Transform& t = transform();
  t.rotate({0, input::getAxis("Horizontal") * turningSpeed * dt, 0});
  t.translate(t.forward() * (input::getAxis("Vertical") * movementSpeed * dt));
}

}  // namespace yw
