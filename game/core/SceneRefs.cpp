/*
 * Tests scene references and logs one error line for an empty one. The std::function overload and
 * showRef both go through the pointer overload, which builds its text only after the null test
 * fails.
 */
#include "game/core/SceneRefs.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace yw {

bool refSet(const void* ref, const Component& who, std::string_view component, std::string_view field,
            std::string_view step) {
  if (ref) return true;
  std::string line(component);
  line += " on " + who.gameObject().name() + ": ";
  line += field;
  line += " is not set; ";
  line += step;
  line += " skipped";
  log::error(line);
  return false;
}

// The address serves only as a non-null marker; an empty function is passed on as null.
bool refSet(const std::function<void()>& fn, const Component& who, std::string_view component, std::string_view field,
            std::string_view step) {
  return refSet(fn ? &fn : nullptr, who, component, field, step);
}

void showRef(GameObject* obj, bool on, const Component& who, std::string_view component, std::string_view field) {
  if (refSet(obj, who, component, field, on ? "showing it" : "hiding it")) obj->setActive(on);
}

}  // namespace yw
