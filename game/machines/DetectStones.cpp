/*
 * Turns trigger contacts into mission progress or failure. The name decides whether an object
 * counts as material and the tag whether it is a vehicle; the tests are independent, so one object
 * can pass both.
 */
#include "game/machines/DetectStones.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneRefs.h"

namespace yw {

void DetectStones::onTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  const int level = prefs().getInt(ProgressKeys::ExcavatorLevel);
  if (o.name().find("Snow") != std::string::npos) {
    ++counter;
    // The comparisons are strict: level 9 completes from the 4th piece, other levels from the
    // 25th.
    if ((level == 9 && counter > 3) || (level != 9 && counter > 24)) {
      if (MissionHost::Excavator* ex = MissionHost::excavator(*this, "DetectStones", "mission completion"))
        ex->MissionComplete();
    }
    log::debug("stone counter: " + std::to_string(counter));
  }
  log::debug("other.tag: " + o.tag());
  if (!o.compareTag("Player")) return;
  const int mode = prefs().getInt(ProgressKeys::GameMode);
  // On level 6 a touch in a nonzero mode has no effect.
  if (mode != 0 && level != 6) {
    log::debug("truck hit the ground");
    if (refSet(exManager, *this, "DetectStones", "exManager", "mission failure")) exManager->MissionFail();
  } else if (mode == 0) {
    log::debug("truck hit the ground");
    if (refSet(gmManager, *this, "DetectStones", "gmManager", "mission failure")) gmManager->MissionFail();
  }
}

}  // namespace yw
