/*
 * Switches off the listed objects on enable when the stored flag is exactly 1. An unset entry is
 * logged by index and the rest are still hidden.
 */
#include "game/menus/CoinsOffOnegb.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"

namespace yw {

void CoinsOffOnegb::onEnable() {
  if (prefs().getInt(ProgressKeys::Coinsoff) != 1) return;
  for (size_t i = 0; i < CoinsOff.size(); ++i) {
    if (!CoinsOff[i]) {
      log::error("CoinsOffOnegb on " + gameObject().name() + ": CoinsOff[" + std::to_string(i) +
                 "] is not set; skipped");
      continue;
    }
    CoinsOff[i]->setActive(false);
  }
}

}  // namespace yw
