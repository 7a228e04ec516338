/*
 * Holds the load status of each ad kind and the overall ads mode as statics, and offers two
 * lookups: the handler in the scene and network reachability. ResetStatics puts the statics back
 * to their initial values, so a new one must be added there as well.
 */
#include "game/ads/MediationHandler.h"

#include "engine/core/platform.h"
#include "engine/core/statics.h"
#include "engine/scene/game_object.h"

namespace yw {

AdLoadingStatus MediationHandler::iAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::smallBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::smallAdaptiveBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::smallSmartBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::mediumBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::vAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::rAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::riAdStatus = AdLoadingStatus::NotLoaded;
// Banner loads are refused until this becomes Ads.
AdType MediationHandler::adsStatus = AdType::NOAds;

const bool MediationHandler::resetRegistered = statics::add(&MediationHandler::ResetStatics);

void MediationHandler::ResetStatics() {
  iAdStatus = smallBannerStatus = smallAdaptiveBannerStatus = smallSmartBannerStatus = mediumBannerStatus =
      vAdStatus = rAdStatus = riAdStatus = AdLoadingStatus::NotLoaded;
  adsStatus = AdType::NOAds;
}

WeakRef<MediationHandler> MediationHandler::FindMediation() {
  MediationHandler* m = GameObject::findObjectOfType<MediationHandler>();
  // With no handler in the scene the reference is empty, so callers must test it.
  return m ? m->weakAs(m) : WeakRef<MediationHandler>();
}

bool MediationHandler::IsReachable() {
  // Every state except NotReachable counts as reachable.
  return platform::internetReachability() != Reachability::NotReachable;
}

}  // namespace yw
