#include "game/ads/Logging.h"

#include "engine/core/log.h"

void Logging::Log(std::string_view message) { yw::log::info(message); }
