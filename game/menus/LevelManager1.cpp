/*
 * Plays a level intro in up to two steps chained through tween callbacks. CutScene starts the
 * glide, afterGlide starts the turn, and handBack ends the intro. The play objects are hidden
 * first and come back only in handBack, so every path through the chain has to end there.
 */
#include "game/menus/LevelManager1.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/menus/ShowField.h"
#include "packages/tween/tween.h"

namespace yw {

void LevelManager1::onStart() { CutScene(); }

void LevelManager1::CutScene() {
  MissionHost::showMainCamera(*this, "LevelManager1", false);
  showField("LevelManager1", *this, Objective, false, "Objective");
  showField("LevelManager1", *this, car, false, "car");
  if (!movingObject) {
    // Without a rig to glide, give the view back at once rather than leave
    // the player without a camera.
    log::error("LevelManager1 on " + gameObject().name() + ": movingObject is not set; the view is handed back at once");
    handBack();
    return;
  }
  movingObject->gameObject().setActive(true);
  Tween::moveLocal(*movingObject, objectFinalPos, t).onComplete([self = weakAs(this)] {
    if (LevelManager1* m = self.get()) m->afterGlide();
  });
}

// Runs once the glide is done. movingObject stays active during the turn, because handBack is what
// hides it.
void LevelManager1::afterGlide() {
  if (!rotatingObject) {
    handBack();
    return;
  }
  // Takes its own weak reference, as the component may also be destroyed during the turn.
  Tween::rotateLocal(*rotatingObject, objectFinalRos, 6).onComplete([self = weakAs(this)] {
    if (LevelManager1* m = self.get()) m->handBack();
  });
}

void LevelManager1::handBack() {
  if (movingObject) movingObject->gameObject().setActive(false);
  MissionHost::showMainCamera(*this, "LevelManager1", true);
  showField("LevelManager1", *this, Objective, true, "Objective");
  showField("LevelManager1", *this, car, true, "car");
}

}  // namespace yw
