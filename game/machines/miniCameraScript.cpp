/*
 * Picks a target after the frame's updates, then copies its x, z and heading to the camera,
 * keeping the camera's own height and tilt. The lookup is cached between frames.
 */
#include "game/machines/miniCameraScript.h"

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"

namespace yw {

const char* miniCameraScript::levelTargetName(int currentLevel) {
  switch (currentLevel) {
    case 0: return "Model_ForkLifter";
    case 1: return "Model_Excavator_New";
    case 2: return "Model_Dump_Truck";
    default: return nullptr;
  }
}

Transform* miniCameraScript::chooseTarget() {
  const int level = prefs().getInt(ProgressKeys::CurrentLevel);
  // looked_ is true only after a successful search, so a destroyed machine triggers one new
  // search, while a name that was not found is not searched for every frame.
  if (level != level_ || (looked_ && !levelObject_)) {
    level_ = level;
    const char* name = levelTargetName(level);
    GameObject* found = name ? GameObject::find(name) : nullptr;
    levelObject_ = found ? found->weak() : WeakRef<GameObject>{};
    looked_ = found != nullptr;
  }
  GameObject* o = levelObject_.get();
  // An inactive machine stays cached and is followed once it becomes active; until then
  // MiniMapTarget is used.
  if (o && o->activeInHierarchy()) return &o->transform();
  return MiniMapTarget;
}

void miniCameraScript::onLateUpdate() {
  Transform* followed = chooseTarget();
  if (gameObject().name() == "ForkCamera") return;
  if (!followed) {
    if (!reported_)
      log::error("miniCameraScript on " + gameObject().name() + ": MiniMapTarget is not set; the map camera stays");
    reported_ = true;
    return;
  }
  Transform& t = transform();
  const Vec3 p = t.position(), at = followed->position();
  t.setPosition({at.x, p.y, at.z});
  const Vec3 e = t.eulerAngles();
  t.setEulerAngles({e.x, followed->eulerAngles().y, e.z});
}

}  // namespace yw
