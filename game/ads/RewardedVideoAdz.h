#pragma once
// A button's rewarded video.
#include "engine/scene/weak_ref.h"
#include "game/ads/MediationHandler.h"

class RewardedVideoAdz : public yw::Component {
 public:
  yw::WeakRef<MediationHandler> mediation;

  void onCreate() override;
  void ShowRewarded();
  void GiveReward();
};
