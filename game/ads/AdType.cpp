#include "game/ads/AdType.h"

const char* ToString(AdType t) { return t == AdType::Ads ? "Ads" : "NOAds"; }
