/*
 * Switches the car body's drag between two constants on press and release, looking the body up on
 * every call.
 */
#include "game/machines/HandBrakeTovo.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace yw {

void HandBrakeTovo::Pressed() { setDrag(kBrakingDrag); }

void HandBrakeTovo::Released() { setDrag(kRollingDrag); }

void HandBrakeTovo::setDrag(float drag) {
  Rigidbody* body = PlayerCar ? PlayerCar->getComponent<Rigidbody>() : nullptr;
  if (!body) {
    log::error("HandBrakeTovo on " + gameObject().name() +
               (PlayerCar ? ": PlayerCar " + PlayerCar->name() + " has no rigid body" : std::string(": PlayerCar is not set")) +
               "; the hand brake does nothing");
    // The drag keeps its last value, and every further call logs again.
    return;
  }
  body->setDrag(drag);
}

}  // namespace yw
