#pragma once
// The local ad network behind the SDK objects. It decides fill per ad unit,
// delivers every SDK event after a latency, keeps the one full-screen house ad
// on screen and the banner views the client draws.
//
// Delivery: in the default threaded mode a worker thread raises each event after
// `latencyMs` (+ a random 0..latencyJitterMs); events of one ad object keep
// their order. The latency runs on the engine's unscaled clock, which the main
// thread advances once per frame (advanceClock): a headless run that simulates
// 10 s in 0.1 s sees the events a window sees in 10 s, and two runs see the
// same ones. A network that no engine drives (tools, tests) waits wall time.
// In deterministic mode events wait until pump() raises them, in order, on the
// calling thread.
//
// Fill per unit: "fill", "no-fill", or a probability drawn from the unit's own
// seeded generator, one draw per request, so a unit's outcomes do not depend on
// how requests of other units interleave.
//
// Presentation, banners and the request log belong to the main thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "packages/ads_sdk/ads_types.h"

namespace yw::ads {

class BannerView;

// The SDK's own adapter; initialisation reports it ready unless configured.
inline constexpr const char* kOwnAdapterClass = "yw.ads.MobileAds";

struct FillRule {
  enum class Mode { Fill, NoFill, Chance };
  Mode mode = Mode::Fill;
  double probability = 1;
  std::uint32_t seed = 1;

  static FillRule fill() { return {}; }
  static FillRule noFill() { return {Mode::NoFill, 0, 1}; }
  static FillRule chance(double p, std::uint32_t seed) { return {Mode::Chance, p, seed}; }
};

struct AdapterEntry {
  std::string className;
  AdapterState state = AdapterState::Ready;
  std::string description;
};

struct NetworkConfig {
  int latencyMs = 50;
  int latencyJitterMs = 0;
  std::uint32_t latencySeed = 1;
  bool deterministic = false;
  FillRule defaultFill;
  std::map<std::string, FillRule> units;
  std::vector<AdapterEntry> adapters{{kOwnAdapterClass, AdapterState::Ready, "Local ad network"}};
  // House ads: an interstitial may be closed after this long, a rewarded ad
  // earns its reward after its countdown. Unscaled engine seconds.
  double interstitialSeconds = 3;
  double rewardedSeconds = 5;
  // Close house ads by themselves when they may be closed (headless runs).
  bool autoClose = true;
  // Deterministic delivery driven by the frame: every event queued so far is
  // raised at the start of each frame's update, so a scripted headless run
  // plays the same whatever the machine's speed.
  bool deliverEachFrame = false;
};

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner };
const char* toString(AdFormat f);

struct RequestRecord {
  std::string unitId;
  AdFormat format = AdFormat::Interstitial;
  long long frame = -1;  // engine frame of the request, -1 outside an engine
  bool filled = false;
  bool nonPersonalized = false;  // asked for non-personalised ads
};

// The full-screen house ad on screen.
struct Presentation {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  std::uint64_t adId = 0;
  double startedAt = 0;  // unscaled engine seconds
  double duration = 0;
  bool rewarded = false;
  bool rewardEarned = false;
  std::function<void()> earn;   // raises the reward event(s)
  std::function<void()> close;  // raises the closed event(s)
};

class LocalAdNetwork {
 public:
  explicit LocalAdNetwork(NetworkConfig config);
  ~LocalAdNetwork();
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  // The installed network; installs one from <data folder>/ads.json on first use.
  static LocalAdNetwork& get();
  // Replaces the installed network (the old one stops, undelivered events are dropped).
  static LocalAdNetwork& install(NetworkConfig config);
  static void uninstall();
  // The installed network, or null (never installs one).
  static LocalAdNetwork* installedOrNull();

  const NetworkConfig& config() const { return config_; }
  // A window with the client's close button turns this off; headless runs keep it.
  void setAutoClose(bool on) { config_.autoClose = on; }

  // --- used by the SDK objects ---
  static std::uint64_t nextAdId();
  // Records the request and draws its fill.
  bool request(const std::string& unitId, AdFormat format);
  // Raises `event` later, after the events already queued for `channel`.
  void deliver(std::uint64_t channel, std::function<void()> event);
  static AdError noFillError() { return {kErrorNoFill, "yw.ads", "No fill."}; }

  // Main thread: the one full-screen ad on screen.
  bool presenting() const { return presentation_.has_value(); }
  const Presentation* presentation() const { return presentation_ ? &*presentation_ : nullptr; }
  bool present(Presentation p);  // false when another ad is on screen
  void earnReward();             // raises the reward once
  void closePresentation();      // raises closed, clears the screen
  // Advances the on-screen ad to `now` (unscaled seconds): the reward after the
  // countdown, then with autoClose the close.
  void tick(double now);
  bool closable(double now) const;

  // Main thread: banner views in creation order (destroyed ones removed).
  void addBanner(const std::shared_ptr<BannerView>& view);
  std::vector<std::shared_ptr<BannerView>> banners();
  // Without allocating (the client's per-frame drawing).
  template <class F>
  void forEachBanner(F&& f) {
    for (auto& w : banners_)
      if (auto v = w.lock(); v && !bannerDestroyed(*v)) f(*v);
  }
  // A click on a loaded banner: opening, then closed.
  void click(BannerView& view);

  // Main thread, once per frame: the unscaled engine time. Raises (on the worker)
  // every event due by then and returns when they are raised.
  void advanceClock(double now);

  // --- control for tests and tools ---
  void setFill(const std::string& unitId, FillRule rule);
  int pump();                         // deterministic: raise everything queued; returns the count
  bool pumpOne();                     // deterministic: raise the oldest event
  std::size_t pending() const;        // queued or being raised
  // Threaded: until nothing that is due is queued or being raised (on the
  // engine's clock, events due in a later frame do not count).
  bool waitIdle(int timeoutMs);
  std::vector<RequestRecord> requests() const;
  int requestCount(const std::string& unitId) const;
  void clearRequests();

 private:
  struct Item {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  void workerLoop();
  static bool bannerDestroyed(const BannerView& v);
  double wallNow() const;
  double nowLocked() const;  // the clock latencies run on; mutex_ held
  bool dueRaisedLocked() const;

  NetworkConfig config_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Item> queue_;  // heap by (due, seq) in threaded mode, FIFO in deterministic mode
  std::map<std::uint64_t, double> channelDue_;
  std::uint64_t seq_ = 0;
  int raising_ = 0;
  bool stop_ = false;
  std::mt19937 latencyRng_;
  std::map<std::string, std::mt19937> fillRng_;
  std::vector<RequestRecord> requests_;
  std::thread worker_;
  bool driven_ = false;  // the engine's clock, else wall time
  double clock_ = 0;     // unscaled engine seconds, as last advanced

  std::optional<Presentation> presentation_;
  std::vector<std::weak_ptr<BannerView>> banners_;
};

}  // namespace yw::ads
