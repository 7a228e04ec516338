/*
 * Simulates an ad network inside the process. request decides fill at once, and deliver queues the
 * resulting events, which a worker thread raises when due or pump raises in deterministic mode.
 * mutex_ guards the queue, the clock, the fill generators and the request log, and is released
 * while an event runs so that the event may call back in. The presentation and banner list are
 * used without the lock and so belong to the main thread.
 */
#include "packages/ads_sdk/local_ad_network.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/scene/engine.h"
#include "packages/ads_sdk/ads_settings.h"
#include "packages/ads_sdk/banner_view.h"
#include "packages/ads_sdk/main_thread_queue.h"
#include "packages/ads_sdk/mobile_ads.h"

namespace yw::ads {
namespace {

std::unique_ptr<LocalAdNetwork>& installed() {
  static std::unique_ptr<LocalAdNetwork> n;
  return n;
}

// Reversed on purpose: the standard heap functions keep the largest item in front, so "later is
// smaller" puts the earliest there. Equal due times fall back to seq, the order of queueing.
bool later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

long long currentFrame() { return Engine::exists() ? Engine::current().frameCount() : -1; }

}  // namespace

const char* toString(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewarded interstitial";
    case AdFormat::Banner: return "banner";
  }
  return "?";
}

LocalAdNetwork::LocalAdNetwork(NetworkConfig config) : config_(std::move(config)), latencyRng_(config_.latencySeed) {
  // The queue our events post into must outlive an installed network at exit.
  MainThreadQueue::pending();
  if (config_.deliverEachFrame) config_.deterministic = true;
  // Made inside a running game: latency runs on its clock from the start.
  if (Engine::exists()) {
    driven_ = true;
    clock_ = Engine::current().unscaledTime();
  }
  // Started last, when all members exist: worker_ is declared before driven_ and clock_, so
  // starting it in the initialiser list would let the loop read them too early.
  if (!config_.deterministic) worker_ = std::thread([this] { workerLoop(); });
}

LocalAdNetwork::~LocalAdNetwork() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot miss it between testing stop_ and starting to wait.
    // The join then waits for an event in progress; the rest of the queue is dropped.
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

LocalAdNetwork& LocalAdNetwork::get() {
  auto& n = installed();
  if (!n) n = std::make_unique<LocalAdNetwork>(AdsSettings::load(platform::persistentDataPath()).network);
  return *n;
}

LocalAdNetwork& LocalAdNetwork::install(NetworkConfig config) {
  auto& n = installed();
  // The old network is destroyed first, so its worker has ended before the new one starts.
  n.reset();
  n = std::make_unique<LocalAdNetwork>(std::move(config));
  return *n;
}

void LocalAdNetwork::uninstall() { installed().reset(); }

LocalAdNetwork* LocalAdNetwork::installedOrNull() { return installed().get(); }

std::uint64_t LocalAdNetwork::nextAdId() {
  static std::atomic<std::uint64_t> id{0};
  // Ids start at 1 and are shared by banners and full-screen ads, so each object has a delivery
  // channel of its own.
  return ++id;
}

bool LocalAdNetwork::request(const std::string& unitId, AdFormat format) {
  std::lock_guard lock(mutex_);
  auto it = config_.units.find(unitId);
  const FillRule& rule = it != config_.units.end() ? it->second : config_.defaultFill;
  bool filled = rule.mode == FillRule::Mode::Fill;
  if (rule.mode == FillRule::Mode::Chance) {
    // Seeds the generator on the unit's first draw only; later requests continue the same
    // sequence.
    auto [rng, fresh] = fillRng_.try_emplace(unitId, rule.seed);
    // With probability 0.4 a draw of 0.39 fills and 0.41 does not.
    filled = std::uniform_real_distribution<double>(0, 1)(rng->second) < rule.probability;
  }
  const bool npa = MobileAds::nonPersonalizedAds();
  requests_.push_back({unitId, format, currentFrame(), filled, npa});
  log::debug(std::string("ads network: request ") + toString(format) + " " + unitId + " personalised=" +
            (npa ? "no" : "yes") + (filled ? " fill" : " no-fill"));
  return filled;
}

void LocalAdNetwork::deliver(std::uint64_t channel, std::function<void()> event) {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    if (config_.deterministic) {
      // The due time is unused here, as deterministic events are taken in queue order.
      queue_.push_back({0, ++seq_, std::move(event)});
      return;
    }
    double latency = config_.latencyMs / 1000.0;
    if (config_.latencyJitterMs > 0)
      latency += std::uniform_int_distribution<int>(0, config_.latencyJitterMs)(latencyRng_) / 1000.0;
    double& last = channelDue_[channel];
    // Never earlier than the channel's previous event. With jitter, a previous due time of 10.08
    // and a new one of 10.07 give 10.08, and the higher seq keeps the new event second.
    const double due = std::max(nowLocked() + latency, last);
    last = due;
    queue_.push_back({due, ++seq_, std::move(event)});
    std::push_heap(queue_.begin(), queue_.end(), [](auto& a, auto& b) { return later(a, b); });
  }
  wake_.notify_all();
}

double LocalAdNetwork::wallNow() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double LocalAdNetwork::nowLocked() const { return driven_ ? clock_ : wallNow(); }

// Moves latency onto the engine's clock and holds the frame until the worker has raised what is
// due, for two seconds at most, so a slow handler cannot stall it for good.
void LocalAdNetwork::advanceClock(double now) {
  std::unique_lock lock(mutex_);
  if (config_.deterministic) return;
  if (!driven_) {
    // Events queued on wall time keep the delay they have left.
    const double shift = now - wallNow();
    // With wall time 500 and engine time 2, an event due at 500.03 moves to 2.03. Every item
    // shifts by the same amount, so the heap order stands; channelDue_ must shift along or new
    // events would be held back to old times.
    for (Item& i : queue_) i.due += shift;
    for (auto& [channel, due] : channelDue_) due += shift;
    driven_ = true;
  }
  if (now < clock_) {
    // A new engine's clock starts again from 0 (one process, several runs):
    // what is queued keeps the delay it has left.
    for (Item& i : queue_) i.due += now - clock_;
    for (auto& [channel, due] : channelDue_) due += now - clock_;
  }
  clock_ = now;
  wake_.notify_all();
  // Everything due by now is raised before the frame goes on, so the events a
  // frame sees do not depend on how fast the worker thread wakes.
  idle_.wait_for(lock, std::chrono::seconds(2), [this] { return stop_ || dueRaisedLocked(); });
}

bool LocalAdNetwork::dueRaisedLocked() const {
  // The front item is the earliest, so it answers for the whole queue. On wall time any queued
  // event counts as outstanding, whether due or not.
  return raising_ == 0 && (queue_.empty() || (driven_ && queue_.front().due > clock_));
}

void LocalAdNetwork::workerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop_) return;
    if (queue_.empty()) {
      wake_.wait(lock);
      continue;
    }
    // Worked out afresh after every wake, because an earlier event may have been queued or the
    // clock moved.
    const double wait = queue_.front().due - nowLocked();
    if (wait > 0) {
      if (driven_)
        wake_.wait(lock);  // the game's clock moves only when a frame advances it
      else
        wake_.wait_for(lock, std::chrono::duration<double>(wait));
      continue;
    }
    std::pop_heap(queue_.begin(), queue_.end(), [](auto& a, auto& b) { return later(a, b); });
    Item item = std::move(queue_.back());
    queue_.pop_back();
    // Counted under the same lock that removes the item, so pending() and the idle test never see
    // it vanish before it has run.
    ++raising_;
    lock.unlock();
    item.fn();
    item.fn = nullptr;  // captured ad objects die outside the lock
    lock.lock();
    --raising_;
    idle_.notify_all();
  }
}

// Returns false in threaded mode, where the queue is a heap that belongs to the worker.
bool LocalAdNetwork::pumpOne() {
  Item item;
  {
    std::lock_guard lock(mutex_);
    if (!config_.deterministic || queue_.empty()) return false;
    item = std::move(queue_.front());
    queue_.erase(queue_.begin());
    ++raising_;
  }
  item.fn();
  item.fn = nullptr;
  std::lock_guard lock(mutex_);
  --raising_;
  return true;
}

// Events queued by a handler during the pump are raised and counted too.
int LocalAdNetwork::pump() {
  int n = 0;
  while (pumpOne()) ++n;
  return n;
}

std::size_t LocalAdNetwork::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + std::size_t(raising_);
}

// Returns false if the time runs out first.
bool LocalAdNetwork::waitIdle(int timeoutMs) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return dueRaisedLocked(); });
}

std::vector<RequestRecord> LocalAdNetwork::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int LocalAdNetwork::requestCount(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  return int(std::count_if(requests_.begin(), requests_.end(), [&](auto& r) { return r.unitId == unitId; }));
}

void LocalAdNetwork::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

void LocalAdNetwork::setFill(const std::string& unitId, FillRule rule) {
  std::lock_guard lock(mutex_);
  config_.units[unitId] = rule;
  // Dropping the generator makes the next draw start from the new rule's seed.
  fillRng_.erase(unitId);
}

// --- presentation ---------------------------------------------------------

bool LocalAdNetwork::present(Presentation p) {
  if (presentation_) return false;
  presentation_ = std::move(p);
  return true;
}

void LocalAdNetwork::earnReward() {
  if (!presentation_ || !presentation_->rewarded || presentation_->rewardEarned) return;
  // Set before the callback runs, so a nested call cannot earn twice.
  presentation_->rewardEarned = true;
  if (presentation_->earn) presentation_->earn();
}

void LocalAdNetwork::closePresentation() {
  if (!presentation_) return;
  // Moved out and cleared before the callback, so close already finds the screen free for another
  // ad.
  Presentation p = std::move(*presentation_);
  presentation_.reset();
  if (p.close) p.close();
}

bool LocalAdNetwork::closable(double now) const {
  return presentation_ && now - presentation_->startedAt >= presentation_->duration;
}

void LocalAdNetwork::tick(double now) {
  if (!presentation_) return;
  // The reward must come before the close, which discards the presentation. A 5 second ad started
  // at 10 does both at tick(15), reward first.
  if (presentation_->rewarded && !presentation_->rewardEarned && closable(now)) earnReward();
  if (config_.autoClose && closable(now)) closePresentation();
}

// --- banners ----------------------------------------------------------------

void LocalAdNetwork::addBanner(const std::shared_ptr<BannerView>& view) {
  // Entries go only when their view has been freed; a destroyed view that is still referenced
  // stays listed and is skipped by the readers.
  std::erase_if(banners_, [](auto& w) { return w.expired(); });
  banners_.push_back(view);
}

std::vector<std::shared_ptr<BannerView>> LocalAdNetwork::banners() {
  std::vector<std::shared_ptr<BannerView>> out;
  for (auto& w : banners_)
    if (auto v = w.lock(); v && !v->destroyed()) out.push_back(std::move(v));
  return out;
}

void LocalAdNetwork::click(BannerView& view) { view.click(); }

// The header only forward-declares BannerView, so its forEachBanner template needs this test
// compiled here.
bool LocalAdNetwork::bannerDestroyed(const BannerView& v) { return v.destroyed(); }

}  // namespace yw::ads
