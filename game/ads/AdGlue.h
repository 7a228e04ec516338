#pragma once
// What the scene glue components share: the ad interface they reach, found
// when they are created (in practice the ad manager).
#include "engine/scene/weak_ref.h"
#include "game/ads/MediationHandler.h"

namespace yw {

class AdGlue : public Component {
 public:
  WeakRef<MediationHandler> mediation;

  void onCreate() override;

 protected:
  // The ad interface while the device reports internet reachability; else null.
  MediationHandler* Online() const;
};

// A panel that shows one banner kind while it is open (online) and hides it
// when it closes (even offline).
class BannerPanel : public AdGlue {
 public:
  void onEnable() override;
  void onDisable() override;

 protected:
  using Show = void (MediationHandler::*)(ads::AdPosition);
  using Hide = void (MediationHandler::*)();
  BannerPanel(Show show, Hide hide, ads::AdPosition at) : show_(show), hide_(hide), at_(at) {}

 private:
  Show show_;
  Hide hide_;
  ads::AdPosition at_;
};

}  // namespace yw
