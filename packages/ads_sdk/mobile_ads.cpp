/*
 * Hooks the ad code into an engine and reports the adapter states at start-up. attach adds the
 * pump, which is what gets the main-thread queue drained; initialize sends its completion through
 * the network's delivery and then that queue.
 */
#include "packages/ads_sdk/mobile_ads.h"

#include <atomic>

#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/ads_sdk/ads_client_view.h"
#include "packages/ads_sdk/house_ad_presenter.h"
#include "packages/ads_sdk/local_ad_network.h"
#include "packages/ads_sdk/main_thread_queue.h"

namespace yw::ads {

void MobileAds::attach() {
  if (Engine::exists()) attach(Engine::current());
}

void MobileAds::attach(Engine& engine) {
  if (!engine.subsystem<MainThreadPump>()) engine.addSubsystem(std::make_unique<MainThreadPump>());
  if (!engine.subsystem<HouseAdPresenter>()) engine.addSubsystem(std::make_unique<HouseAdPresenter>());
  // A drawing engine gets the client that shows banners and house ads.
  if (RenderSystem::current() && !GameObject::findObjectOfType<AdsClientView>(true)) {
    GameObject* o = GameObject::create("AdsClientView");
    GameObject::dontDestroyOnLoad(o);
    o->addComponent<AdsClientView>();
  }
}

namespace {
// Atomic, so the setter and the getter may run on different threads without a lock.
std::atomic<bool> g_nonPersonalized{false};
}

void MobileAds::setNonPersonalizedAds(bool on) { g_nonPersonalized = on; }
bool MobileAds::nonPersonalizedAds() { return g_nonPersonalized; }

void MobileAds::initialize(std::function<void(const InitializationStatus&)> completion) {
  LocalAdNetwork& net = LocalAdNetwork::get();
  // The adapter states are copied here, at the call, so a later change to the configuration does
  // not alter what the completion receives.
  InitializationStatus status;
  for (const AdapterEntry& a : net.config().adapters)
    status.adapters.push_back({a.className, AdapterStatus{a.state, a.description, 0}});
  net.deliver(0, [status = std::move(status), completion = std::move(completion)] {
    // Captures copies, because the outer closure may be gone when the queue runs this one.
    MainThreadQueue::post([status, completion] { completion(status); });
  });
}

}  // namespace yw::ads
