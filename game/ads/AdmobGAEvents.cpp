#include "game/ads/AdmobGAEvents.h"

static_assert(int(AdmobGAEvents::RewardOFline) == kAdmobGAEventCount - 1);
