/*
 * Runs an optional callback; a null pointer or an empty function instead logs a warning that names
 * the owner, field and skipped step.
 */
#include "game/machines/MachineMissionLinks.h"

#include <string>

#include "engine/core/log.h"

namespace yw {

void MachineMissionLinks::call(const std::function<void()>* fn, std::string_view who, std::string_view field,
                               std::string_view step) {
  if (fn && *fn) {
    (*fn)();
    return;
  }
  log::warning(std::string(who) + ": " + std::string(field) + " is not set; " + std::string(step) + " skipped");
}

}  // namespace yw
