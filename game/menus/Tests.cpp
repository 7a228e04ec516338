/*
 * Looks up "Fork" at start, then turns towards it in each update; the weak reference is checked
 * before target is used, since target alone cannot show that the object is gone.
 */
#include "game/menus/Tests.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace yw {

void Tests::onStart() {
  GameObject* fork = GameObject::find("Fork");
  if (!fork) {
    target = nullptr;
    log::error("Tests on " + gameObject().name() + ": no object named \"Fork\"; not turning");
    return;
  }
  found_ = fork->weak();
  target = &fork->transform();
}

void Tests::onUpdate() {
  if (target && !found_) target = nullptr;  // "Fork" was destroyed
  if (target) transform().lookAt(target->position());
}

}  // namespace yw
