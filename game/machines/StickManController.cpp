/*
 * Reads the keys each frame, turns the transform, then sets the rigidbody's velocity along the new
 * heading and passes the signed speed to the animator. Either target may be unset; the other still
 * works.
 */
#include "game/machines/StickManController.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/animator.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace yw {

void StickManController::onUpdate() {
  const float dt = time::deltaTime();
  Transform& t = transform();
  if (input::getKey(Left) || input::getKey(Right)) {
    Vec3 e = t.localEulerAngles();
    // Left wins when both keys are held. At 360 degrees per second, half a second turns the figure
    // by 180.
    e.y += input::getKey(Left) ? -TurnSpeed * dt : TurnSpeed * dt;
    t.setLocalEulerAngles(e);
  }

  float speed = input::getKey(Slow) ? MoveSpeed / 3 : MoveSpeed;
  if (Physic) {
    const Vec3 f = t.forward();
    // Carried through each branch, since writing 0 would cancel falling every frame.
    const float v = Physic->velocity().y;
    if (input::getKey(Forward)) {
      Physic->setVelocity({speed * f.x, v, speed * f.z});
    } else if (input::getKey(Backward)) {
      Physic->setVelocity({-speed * f.x, v, -speed * f.z});
      speed = -speed;
    } else {
      Physic->setVelocity({0, v, 0});
      speed = 0;
    }
  } else {
    // Bit 1 of reported_ marks this message as logged and bit 2 the animator's, so each appears
    // once.
    if (!(reported_ & 1)) log::error("StickManController on " + gameObject().name() + ": Physic is not set; the figure does not walk");
    reported_ |= 1;
    speed = input::getKey(Forward) ? speed : input::getKey(Backward) ? -speed : 0;
  }

  if (Animation) {
    Animation->setFloat("Speed", speed);
  } else {
    if (!(reported_ & 2)) log::error("StickManController on " + gameObject().name() + ": Animation is not set; no walking animation");
    reported_ |= 2;
  }
}

}  // namespace yw
