/*
 * Gives the memory gate's result as text, "NOAds" unless exactly Ads.
 */
#include "game/ads/AdType.h"

namespace yw {

const char* ToString(AdType t) { return t == AdType::Ads ? "Ads" : "NOAds"; }

}  // namespace yw
