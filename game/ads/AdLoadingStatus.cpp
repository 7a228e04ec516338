/*
 * Gives each load status its name as text; a value outside the four enumerators ends up as "?".
 */
#include "game/ads/AdLoadingStatus.h"

namespace yw {

const char* ToString(AdLoadingStatus s) {
  switch (s) {
    case AdLoadingStatus::NotLoaded: return "NotLoaded";
    case AdLoadingStatus::Loading: return "Loading";
    case AdLoadingStatus::Loaded: return "Loaded";
    case AdLoadingStatus::NoInventory: return "NoInventory";
  }
  return "?";
}

}  // namespace yw
