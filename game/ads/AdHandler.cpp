/*
 * Registers each handler in its manager's table and carries the SDK event over to the main thread.
 */
#include "game/ads/AdHandler.h"

#include "game/ads/AdmobAdsManager.h"
#include "packages/ads_sdk/main_thread_queue.h"

namespace yw {

AdHandlerBase::AdHandlerBase(AdmobAdsManager* manager, AdKind kind, int tier, SdkEvent event)
    : manager_(manager), kind_(kind), tier_(tier), event_(event) {
  manager->handlers_[int(kind)][tier][int(event)] = this;
}

void AdHandlerBase::Raise(const ads::AdError* error) const {
  if (!AdmobAdsManager::AtOnce(kind_, tier_, event_)) return;
  // The error is copied by value, since the pointer need not outlive this call; a null one becomes
  // a default AdError.
  ads::MainThreadQueue::post([self = manager_->self_, kind = kind_, tier = tier_, event = event_,
                              error = error ? *error : ads::AdError{}] {
    if (AdmobAdsManager* m = self.get()) m->OnSdkEvent(kind, tier, event, error);
  });
}

}  // namespace yw
