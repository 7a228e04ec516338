#pragma once
// A banner view: an ad unit shown at a screen position with a size. The client
// draws every view that is visible (empty while it holds no ad). A new view is
// visible until hidden. The paid event comes with the first time a loaded ad is
// on screen (one impression per load); a click brings opening, then closed.
// Call everything but the getters on the main thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "packages/ads_sdk/ad_event.h"
#include "packages/ads_sdk/ads_types.h"

namespace yw::ads {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> create(std::string unitId, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void loadAd(const AdRequest& request);
  void show();
  void hide();
  void setPosition(AdPosition position);
  void destroy();

  const std::string& unitId() const { return unitId_; }
  std::uint64_t id() const { return id_; }
  AdSize size() const { return size_; }
  AdPosition position() const;
  bool visible() const;
  bool isLoaded() const;
  bool destroyed() const;
  // Top-left corner in screen pixels (y down).
  int x() const;
  int y() const;

  AdEvent<> onAdLoaded;
  AdEvent<const AdError&> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdClosed;
  AdEvent<const AdValue&> onPaidEvent;

 private:
  friend class LocalAdNetwork;
  BannerView(std::string unitId, AdSize size, AdPosition position);
  void click();
  void impression();  // caller holds no lock
  template <class F>
  void later(F&& f);

  std::string unitId_;
  AdSize size_;
  std::uint64_t id_;
  mutable std::mutex mutex_;
  AdPosition position_;
  bool visible_ = true;
  bool loaded_ = false;
  bool destroyed_ = false;
  bool paid_ = false;  // this load's impression was counted
  std::uint64_t generation_ = 0;
};

}  // namespace yw::ads
