/*
 * Acts only when GameMode is 1: ManualMode then decides which of the main menu's two mode methods
 * runs. Without mainScript it logs an error and leaves the menu as it is.
 */
#include "game/menus/YardworksLevelSelectionSet.h"

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/menus/YardworksMainMenu.h"

namespace yw {

void YardworksLevelSelectionSet::onStart() {
  if (prefs().getInt(ProgressKeys::GameMode) != 1) return;
  if (!mainScript) {
    log::error("YardworksLevelSelectionSet on " + gameObject().name() +
               ": mainScript is not set; excavator unlocks not shown");
    return;
  }
  if (prefs().getInt(ProgressKeys::ManualMode) == 1)
    mainScript->ManualModeSetting();
  else
    mainScript->ExcavatorModeSetting();
}

}  // namespace yw
