// The video: an interstitial placement of its own. Its objects are made by
// their first request and replaced (and bound at once) when their ad closes;
// its flags only move down. Most of its lines carry no tier.
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/Constantss.h"
#include "game/ads/Logging.h"

namespace yw {

using M = AdmobAdsManager;
using E = AdmobGAEvents;

const AdWaterfall M::videoTiers_{
    "vad", {&Video_High_Ecpm, &Video_Medium_Ecpm, &Video_Low_Ecpm}, {&videomediumEcpm, &videoLowEcpm},
    &M::LoadVideo, &vAdStatus};

namespace {
std::shared_ptr<ads::InterstitialAd> M::* const kObjects[3] = {&M::videoAd, &M::videoAd2, &M::videoAd3};
std::string AdmobId::* const kUnits[3] = {&AdmobId::ADMOB_VIDEO_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_VIDEO_AD_ID_MEDIUM_ECPM,
                                          &AdmobId::ADMOB_VIDEO_AD_ID_LOW_ECPM};
const char* const kUpperSuffix[3] = {"_H_ECPM", "_M_ECPM", "_L_ECPM"};
}  // namespace

bool M::IsVideoAdReady() { return TierLoaded(videoTiers_, videoAd, videoAd2, videoAd3); }

void M::LoadVideo() {
  if (!FullScreenLoadAllowed(IsVideoAdReady(), vAdStatus, true)) return;
  const int t = videoTiers_.Current();
  if (t < 0) return;
  auto& ad = this->*kObjects[t];
  // Nothing else makes a video object before its tier's first close.
  if (!ad) ad = ads::InterstitialAd::create(ADMOB_ID.*kUnits[t]);
  RequestTier(videoTiers_, AdKind::Video, t, ad, std::string("ZK >> Admob:vad:LoadRequest") + kUpperSuffix[t],
              E::LoadVideoAd_High_ECPM);
}

void M::ShowVideo() {
  const AdWaterfall& w = videoTiers_;
  const int t = w.Current();
  if (t < 0) return;
  AdWaterfall::Step(w.Line("ShowCall", t), E::ShowVideoAd_H_ECPM, t);
  const auto& ad = this->*kObjects[t];
  if (!ad || !ad->isLoaded()) return;
  AdWaterfall::Step(t == 0 ? "ZK >> Admob:vad:WillDisplay" : w.Line("WillDisplay", t), E::VideoAdWillDisplay_H_ECPM, t);
  ad->show();
}

void M::VideoEvent(int t, SdkEvent event, const ads::AdError& error) {
  const AdWaterfall& w = videoTiers_;
  // Only the high tier tests its flag, but a no fill of the medium tier does too.
  const bool acts = t == 2 || w.Is(t) || (t == 1 && event != SdkEvent::FailedToLoad);
  switch (event) {
    case SdkEvent::Loaded:
      if (!acts) return;
      w.Succeeded(this, t, "ZK >> Admob:vad:Loaded", E::VideoAdLoaded_H_ECPM);
      return;
    case SdkEvent::FailedToLoad:
      if (!acts) return;
      w.NoInventory(t, AdLoadingStatus::NoInventory, "ZK >> Admob:vad:NoInventory", error, E::VideoAdNoInventory_H_ECPM);
      w.FallBack(t);
      return;
    case SdkEvent::Opened:
      if (!acts) return;
      vAdStatus = AdLoadingStatus::NotLoaded;
      AdWaterfall::Step(t == 0 ? "ZK >> Admob:vad:Displayed_H_ECPM" : "ZK >> Admob:vad:Displayed",
                        E::VideoAdDisplayed_H_ECPM, t);
      Constantss::isAdPlaying = true;
      return;
    case SdkEvent::Closed:
      if (t == 2 || w.Is(t)) {
        auto& ad = this->*kObjects[t];
        if (ad) ad->destroy();
        ad = ads::InterstitialAd::create(ADMOB_ID.*kUnits[t]);
        BindTier(ad, AdKind::Video, t);
        w.Release(this, t);
      }
      vAdStatus = AdLoadingStatus::NotLoaded;
      AdWaterfall::Step("ZK >> Admob:vad:Closed", E::VideoAdClosed_High_ECPM, t);
      Constantss::isAdPlaying = false;
      return;
    default:
      return;
  }
}

}  // namespace yw
