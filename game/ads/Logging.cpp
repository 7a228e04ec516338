#include "game/ads/Logging.h"

#include "engine/core/log.h"

namespace yw {

void Logging::Log(std::string_view message) { log::info(message); }

}  // namespace yw
