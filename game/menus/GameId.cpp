/*
 * Copies the component's identifier to the log and the settings store.
 */
#include "game/menus/GameId.h"

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "game/core/ProgressKeys.h"

namespace yw {

void GameId::onCreate() {
  log::debug(gameid);
  prefs().setString(ProgressKeys::GameId, gameid);
}

}  // namespace yw
