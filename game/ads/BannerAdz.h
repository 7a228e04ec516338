#pragma once
// On a panel: the small banner at the top while the panel is open.
#include "engine/scene/weak_ref.h"
#include "game/ads/MediationHandler.h"

class BannerAdz : public yw::Component {
 public:
  yw::WeakRef<MediationHandler> mediation;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
};
