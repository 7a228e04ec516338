/*
 * Gives menu components one guarded way to the running mission manager's links: require logs who
 * lost which step and returns null when no manager is set, and showMainCamera builds on it to
 * switch the camera's whole object on or off.
 */
#include "game/menus/GamePlayLinks.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace yw {

GamePlayLinks* GamePlayLinks::current = nullptr;

GamePlayLinks* GamePlayLinks::require(const char* cls, const Component& owner, const char* skipped) {
  if (!current)
    log::error(std::string(cls) + " on " + owner.gameObject().name() + ": YardworksGamePlay.gm_Instance is not set; " +
               skipped);
  // May be null, so a caller must test it before use, as showMainCamera does.
  return current;
}

void GamePlayLinks::showMainCamera(const char* cls, const Component& owner, bool on) {
  const char* skipped = on ? "cam_Main is not shown" : "cam_Main is not hidden";
  GamePlayLinks* gm = require(cls, owner, skipped);
  if (!gm) return;
  if (!gm->cam_Main) {
    log::error(std::string(cls) + " on " + owner.gameObject().name() + ": YardworksGamePlay.cam_Main is not set; " +
               (on ? "it is not shown" : "it is not hidden"));
    return;
  }
  gm->cam_Main->gameObject().setActive(on);
}

}  // namespace yw
