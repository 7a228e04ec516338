#include "game/ads/RewardedVideoAdz.h"

#include "game/ads/Logging.h"

namespace yw {

void RewardedVideoAdz::ShowRewarded() {
  MediationHandler* m = Online();
  if (!m) return;
  m->ShowRewardedVideo([self = weakAs(this)] {
    if (RewardedVideoAdz* r = self.get()) r->GiveReward();
  });
}

void RewardedVideoAdz::GiveReward() { Logging::Log("Give Your Reward Here"); }

}  // namespace yw
