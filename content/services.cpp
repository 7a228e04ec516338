#include "content/services.h"

#include "engine/core/settings_store.h"
#include "engine/scene/game_object.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobId.h"
#include "game/startup/AdsConsentFirstController.h"
#include "game/startup/FirebaseHandler.h"
#include "game/startup/GAnalytics.h"
#include "game/core/ProgressKeys.h"
#include "packages/ads_sdk/mobile_ads.h"
#include "packages/analytics_sdk/analytics.h"

using namespace yw;

namespace content {

void ensureServices() {
  // Before the first ad request: until the player has agreed (a stored "No
  // thanks", or no answer yet), ads are requested non-personalised.
  ads::MobileAds::setNonPersonalizedAds(prefs().getInt(ProgressKeys::ConsentAd) == 0);
  if (!AdmobAdsManager::Instance) {
    // The manager keeps itself across loads (and is its own mediation).
    auto* ads = GameObject::create("AdmobAdsManager")->addComponent<AdmobAdsManager>();
    ads->AndroidAdmob_ID = AdmobId::FromSettings("production");
    ads->TestAdmob_ID = AdmobId::FromSettings("test");
  }
  // The analytics backend answers its connectivity check on the engine's clock.
  analytics::startLocalBackend();
  if (!FirebaseHandler::instance) {
    GameObject* o = GameObject::create("FirebaseHandler");
    GameObject::dontDestroyOnLoad(o);
    o->addComponent<FirebaseHandler>();
  }
  if (!GAnalytics::Instance) GameObject::create("GAnalytics")->addComponent<GAnalytics>();
}

}  // namespace content
