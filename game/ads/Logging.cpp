/*
 * Passes each message unchanged to the engine's debug log.
 */
#include "game/ads/Logging.h"

#include "engine/core/log.h"

namespace yw {

void Logging::Log(std::string_view message) { log::debug(message); }

}  // namespace yw
