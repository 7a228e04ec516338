/*
 * Finds the mediation object at creation; banner panels use it to show their banner on opening and
 * hide it on closing.
 */
#include "game/ads/AdGlue.h"

namespace yw {

void AdGlue::onCreate() { mediation = MediationHandler::FindMediation(); }

MediationHandler* AdGlue::Online() const {
  MediationHandler* m = mediation.get();
  return m && MediationHandler::IsReachable() ? m : nullptr;
}

void BannerPanel::onEnable() {
  if (MediationHandler* m = Online()) (m->*show_)(at_);
}

void BannerPanel::onDisable() {
  if (MediationHandler* m = mediation.get()) (m->*hide_)();
}

}  // namespace yw
