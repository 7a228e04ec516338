#pragma once
// On a panel: the medium rectangle at the bottom-left while the panel is open.
#include "engine/scene/weak_ref.h"
#include "game/ads/MediationHandler.h"

class ShowMediumRectangle : public yw::Component {
 public:
  yw::WeakRef<MediationHandler> mediation;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
};
