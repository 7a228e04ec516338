/*
 * Runs the life of one banner: load, impression, click and destroy. State changes happen at once
 * under mutex_, while events go through later() to the network, which raises them after its
 * latency. A load's result and a later show() can both lead to impression(), which lets only the
 * first one per load raise the paid event.
 */
#include "packages/ads_sdk/banner_view.h"

#include "packages/ads_sdk/local_ad_network.h"

namespace yw::ads {

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), id_(LocalAdNetwork::nextAdId()), position_(position) {}

std::shared_ptr<BannerView> BannerView::create(std::string unitId, AdSize size, AdPosition position) {
  std::shared_ptr<BannerView> v(new BannerView(std::move(unitId), size, position));
  // The network keeps only a weak reference, so the returned pointer is what keeps the view alive.
  LocalAdNetwork::get().addBanner(v);
  return v;
}

template <class F>
void BannerView::later(F&& f) {
  auto self = shared_from_this();
  // The captured self keeps the view alive until the event has run or been dropped. destroyed() is
  // tested when the event is raised, so destroy() also silences events already queued.
  LocalAdNetwork::get().deliver(id_, [self, f = std::forward<F>(f)] {
    if (!self->destroyed()) f(*self);
  });
}

void BannerView::loadAd(const AdRequest&) {
  std::uint64_t gen;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    // Marks this load as the newest. After two quick calls the first result carries 1 while
    // generation_ is 2, so it is ignored and only the second reports.
    gen = ++generation_;
    loaded_ = false;
    paid_ = false;
  }
  const bool filled = LocalAdNetwork::get().request(unitId_, AdFormat::Banner);
  later([filled, gen](BannerView& v) {
    {
      std::lock_guard lock(v.mutex_);
      if (v.generation_ != gen) return;
      v.loaded_ = filled;
    }
    // The lock is released before raising, since a handler that calls back into the view would
    // lock the same non-recursive mutex.
    if (!filled) {
      v.onAdFailedToLoad.raise(LocalAdNetwork::noFillError());
      return;
    }
    v.onAdLoaded.raise();
    v.impression();
  });
}

void BannerView::impression() {
  {
    std::lock_guard lock(mutex_);
    // Tested again here because the view may have been hidden or destroyed since the event was
    // queued. Setting paid_ under the same lock stops a second impression for this load.
    if (!visible_ || !loaded_ || paid_ || destroyed_) return;
    paid_ = true;
  }
  onPaidEvent.raise(AdValue{200, "USD"});
}

void BannerView::show() {
  bool announce;
  {
    std::lock_guard lock(mutex_);
    visible_ = true;
    // An ad that loaded while the view was hidden has not been paid yet, so its impression is due
    // now.
    announce = loaded_ && !paid_;
  }
  if (announce) later([](BannerView& v) { v.impression(); });
}

void BannerView::hide() {
  std::lock_guard lock(mutex_);
  visible_ = false;
}

void BannerView::setPosition(AdPosition position) {
  std::lock_guard lock(mutex_);
  position_ = position;
}

void BannerView::destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
  visible_ = false;
  loaded_ = false;
}

void BannerView::click() {
  if (!isLoaded() || !visible()) return;
  // Both events travel in one delivery, so closed directly follows opening.
  later([](BannerView& v) {
    v.onAdOpening.raise();
    v.onAdClosed.raise();
  });
}

AdPosition BannerView::position() const {
  std::lock_guard lock(mutex_);
  return position_;
}
bool BannerView::visible() const {
  std::lock_guard lock(mutex_);
  return visible_;
}
bool BannerView::isLoaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}
bool BannerView::destroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

// Centred for Top and Bottom: a 320 wide banner on a 1280 screen starts at (1280 - 320) / 2 = 480.
int BannerView::x() const {
  const int w = size_.pixelWidth();
  switch (position()) {
    case AdPosition::Top:
    case AdPosition::Bottom: return (screenWidth() - w) / 2;
    case AdPosition::TopLeft:
    case AdPosition::BottomLeft: return 0;
  }
  return 0;
}

// Bottom positions subtract the resolved height: 720 - 50 = 670.
int BannerView::y() const {
  switch (position()) {
    case AdPosition::Top:
    case AdPosition::TopLeft: return 0;
    case AdPosition::Bottom:
    case AdPosition::BottomLeft: return screenHeight() - size_.pixelHeight();
  }
  return 0;
}

}  // namespace yw::ads
