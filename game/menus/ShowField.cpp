/*
 * Sets the active flag of an object; a null one is logged with the owner's name and the field, and
 * nothing else happens.
 */
#include "game/menus/ShowField.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace yw {

void showField(const char* cls, const Component& owner, GameObject* obj, bool on, const char* field) {
  if (!obj) {
    log::error(std::string(cls) + " on " + owner.gameObject().name() + ": " + field + " is not set; it is not " +
               (on ? "shown" : "hidden"));
    return;
  }
  obj->setActive(on);
}

}  // namespace yw
