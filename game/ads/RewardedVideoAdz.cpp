#include "game/ads/RewardedVideoAdz.h"

#include "game/ads/Logging.h"

void RewardedVideoAdz::onCreate() { mediation = MediationHandler::FindMediation(); }

void RewardedVideoAdz::ShowRewarded() {
  MediationHandler* m = mediation.get();
  if (!m || !MediationHandler::IsReachable()) return;
  m->ShowRewardedVideo([self = weakAs(this)] {
    if (RewardedVideoAdz* r = self.get()) r->GiveReward();
  });
}

void RewardedVideoAdz::GiveReward() { Logging::Log("Give Your Reward Here"); }
