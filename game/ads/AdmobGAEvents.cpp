/*
 * The build fails unless RewardOFline has the last event value.
 */
#include "game/ads/AdmobGAEvents.h"

namespace yw {

static_assert(int(AdmobGAEvents::RewardOFline) == kAdmobGAEventCount - 1);

}  // namespace yw
