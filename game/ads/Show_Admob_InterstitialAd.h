#pragma once
// On a panel: shows the waiting interstitial when the panel opens and asks for
// the next one when it closes.
#include "engine/scene/weak_ref.h"
#include "game/ads/MediationHandler.h"

class Show_Admob_InterstitialAd : public yw::Component {
 public:
  yw::WeakRef<MediationHandler> mediation;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
};
