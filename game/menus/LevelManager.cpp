/*
 * Plays a level intro that takes the view from the player and returns it. CutScene hides what
 * belongs to play, starts a tween and returns at once; the tween's completion calls handBack,
 * which brings back the camera, the rig and the objective. The normal end and the case without a
 * moving object both go through handBack, so the view is restored in one place.
 */
#include "game/menus/LevelManager.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/menus/ShowField.h"
#include "packages/tween/tween.h"

namespace yw {

void LevelManager::onStart() { CutScene(); }

void LevelManager::CutScene() {
  showField("LevelManager", *this, objective, false, "objective");
  MissionHost::showMainCamera(*this, "LevelManager", false);
  if (movingObject) movingObject->gameObject().setActive(true);
  showField("LevelManager", *this, vehicleRig, false, "vehicleRig");
  if (MissionHost::Construction* gm = MissionHost::construction(*this, "LevelManager", "hiding objectiveHolder"))
    showField("LevelManager", *this, gm->objectiveHolder, false, "YardworksGamePlay.objectiveHolder");
  if (!movingObject) {
    // Without a rig to glide, give the view back at once rather than leave
    // the player without a camera.
    log::error("LevelManager on " + gameObject().name() + ": movingObject is not set; the view is handed back at once");
    handBack();
    return;
  }
  // The component may be destroyed during the glide, so the callback holds a weak reference and
  // does nothing once it is gone.
  Tween::moveLocal(*movingObject, objectFinalPos, t).onComplete([self = weakAs(this)] {
    if (LevelManager* m = self.get()) m->handBack();
  });
}

void LevelManager::handBack() {
  if (movingObject) movingObject->gameObject().setActive(false);
  MissionHost::showMainCamera(*this, "LevelManager", true);
  showField("LevelManager", *this, vehicleRig, true, "vehicleRig");
  showField("LevelManager", *this, objective, true, "objective");
}

}  // namespace yw
