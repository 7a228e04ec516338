#pragma once
// A button's rewarded video.
#include "game/ads/AdGlue.h"

namespace yw {

class RewardedVideoAdz : public AdGlue {
 public:
  void ShowRewarded();
  void GiveReward();
};

}  // namespace yw
