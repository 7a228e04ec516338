/*
 * Starts a scoop on the linked PickUP when the trigger meets the pile, raising its counter and its
 * hasPicked flag together; while hasPicked or pickEase is set, further contacts change nothing.
 */
#include "game/machines/CollisionDetect.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "game/machines/PickUP.h"

namespace yw {

void CollisionDetect::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Parcel")) return;
  if (!instance_PU) {
    log::warning("CollisionDetect: instance_PU is not set; scoop ignored");
    return;
  }
  PickUP& pu = *instance_PU;
  if (pu.hasPicked || pu.pickEase) return;
  ++pu.pickCounter;
  pu.hasPicked = true;
  log::debug("pickCounter: " + std::to_string(pu.pickCounter));
}

}  // namespace yw
