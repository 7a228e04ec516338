/*
 * Routes three menu buttons to one helper, so they share the same address and the same check. An
 * empty address is logged and nothing is opened.
 */
#include "game/menus/CrossPromo.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/scene/game_object.h"

namespace yw {

void CrossPromo::MoreGames() { openDeveloperPage(); }
void CrossPromo::MoreGamesPause() { openDeveloperPage(); }
void CrossPromo::MoreGamesComplete() { openDeveloperPage(); }

void CrossPromo::openDeveloperPage() const {
  if (developerPageUrl.empty()) {
    log::error("CrossPromo on " + gameObject().name() + ": developerPageUrl is not set; no page opened");
    return;
  }
  platform::openURL(developerPageUrl);
}

}  // namespace yw
