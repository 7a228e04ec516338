// The four banner kinds: small banner, small adaptive banner, small smart
// banner and medium rectangle. One table says where they differ; a banner's
// load never writes its status (only its callbacks do), its flags only move
// down, and a show call shows the current tier's view even before it holds an ad.
#include <exception>

#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Logging.h"

namespace yw {

using M = AdmobAdsManager;
using E = AdmobGAEvents;
using ads::AdSize;

// Each waterfall lists its flags as high, medium, low, then a pair for the two lower tiers, the
// load method and the status. This order gives the tier index its meaning throughout: 0 is high, 1
// medium, 2 low, and the views and unit tables below must follow it.
const AdWaterfall M::smallBannerTiers_{
    "smallBanner", {&SmallBanner_High_Ecpm, &SmallBanner_Medium_Ecpm, &SmallBanner_LowEcpm},
    {&SmallBannerMediumECPM, &SmallBannerLowEcpm}, &M::LoadSmallBanner, &smallBannerStatus};
const AdWaterfall M::adaptiveBannerTiers_{
    "smallAdaptiveBanner",
    {&smallAdaptiveBanner_High_Ecpm, &SmallAdaptiveBanner_Medium_Ecpm, &SmallAdaptiveBanner_Low_Ecpm},
    {&SmallAdaptivebannerMediumEcpm, &SmallAdaptivebannerLowEcpm}, &M::LoadSmallAdaptiveBanner,
    &smallAdaptiveBannerStatus};
const AdWaterfall M::smartBannerTiers_{
    "smallSmartBanner", {&SmallSmartBanner_High_Ecpm, &SmallSmartBanner_Medium_Ecpm, &SmallSmartBanner_Low_Ecpm},
    {&SmallsmartBannermediumEcpm, &SmallsmartBannerLowEcpm}, &M::LoadSmallSmartBanner, &smallSmartBannerStatus};
const AdWaterfall M::mediumBannerTiers_{
    "mediumBanner", {&MediumBanner_High_Ecpm, &MediumBanner_Medium_Ecpm, &MediumBanner_Low_Ecpm},
    {&MediumbannerMediumEcpm, &MediumbannerLowEcpm}, &M::LoadMediumBanner, &mediumBannerStatus};

// What the shared banner code needs to know about one kind. Members that an entry leaves out keep
// the defaults given here, so the small banner runs on defaults alone after its first three.
struct M::BannerKind {
  const AdWaterfall& tiers;
  // Pointers to members, not views: the table is shared and static, while the views belong to the
  // manager and are looked up with this->* at each use.
  std::shared_ptr<ads::BannerView> M::*views[3];
  const char* errorPrefix;
  bool mediumRectangle = false;  // its own units, size, place and no-fill status; hidden after each request
  const char* lowNotLoadedLine = nullptr;
  bool destroyEarlier = false;  // a new request destroys the tier's earlier view
  bool adaptiveSize = false;
};

namespace {

// Row 0 serves the three small kinds and row 1 the medium rectangle, so mediumRectangle can index
// it directly as false or true. Columns are tiers.
std::string AdmobId::* const kBannerUnits[2][3] = {
    {&AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
     &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
    {&AdmobId::ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
     &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM}};

// The banner kinds' analytics values stand in kind order, small banner first:
// a tier triple per kind, one value per kind for the clicks.
static_assert(int(E::MediumBannerClosed_H_Ecpm) == int(E::SmallBannerClosed_H_Ecpm) + 9);
// Only the distance between the first and last kind is checked: three steps of one for clicks,
// three steps of three for the tier triples.
static_assert(int(E::MediumBannerClicked) == int(E::SmallBannerClicked) + 3);
int BannerIndex(AdKind kind) { return int(kind) - int(AdKind::SmallBanner); }
// Gives the high-tier value for the kind; the tier is passed on separately. For the medium banner
// the index is 3, so SmallBannerClosed_H_Ecpm + 9 is MediumBannerClosed_H_Ecpm.
E Tripled(E smallBanner, AdKind kind) { return E(int(smallBanner) + 3 * BannerIndex(kind)); }

}  // namespace

// The index is not range-checked, so the kind must be one of the four banner kinds.
const M::BannerKind& M::Banner(AdKind kind) {
  // Built at the first call and kept. The entries must stand in AdKind order, because BannerIndex
  // picks them by position.
  static const BannerKind kinds[4] = {
      {.tiers = smallBannerTiers_,
       .views = {&M::SmallBanner_High_ECPM, &M::SmallBanner_Medium_ECPM, &M::SmallBanner_Low_ECPM},
       .errorPrefix = "Small Banner Error: "},
      {.tiers = adaptiveBannerTiers_,
       .views = {&M::SmallAdaptiveBannerhighEcpm, &M::SmallAdaptiveBannerMediumEcpm, &M::SmallAdaptiveBannerLowEcpm},
       .errorPrefix = "Small Adaptive Banner Error: ",
       .lowNotLoadedLine = "ZK >> Admob:smallAdaptiveBanner:AdNotLoaded_L_Ecpm",
       .destroyEarlier = true,
       .adaptiveSize = true},
      {.tiers = smartBannerTiers_,
       .views = {&M::SmallSmartBannerHighEcpm, &M::SmallSmartBannermediumEcpm, &M::SmallSmartBannerLowEcpm},
       .errorPrefix = "Small Smart Banner Error: ",
       .lowNotLoadedLine = "ZK >> Admob:smallSmartBanner:AdNotLoaded",
       .destroyEarlier = true},
      {.tiers = mediumBannerTiers_,
       .views = {&M::MediumBannerHighEcpm, &M::MediumBannerMediumEcpm, &M::MediumBannerLowEcpm},
       .errorPrefix = "Medium Banner Error: ",
       .mediumRectangle = true,
       .lowNotLoadedLine = "ZK >> Admob:mediumBanner:AdNotLoaded"},
  };
  return kinds[BannerIndex(kind)];
}

namespace {

// The banner line of a stage, with the kinds' fixed exceptions.
std::string BannerLine(AdKind kind, const AdWaterfall& w, std::string_view stage, int t) {
  // The line without a tier suffix. For the smart banner, "Loaded" at tier 0 gives "ZK >>
  // Admob:smallSmartBanner:Loaded", while tiers 1 and 2 get the tiered line with an extra ")". The
  // tier 0 test has to come first for that.
  const std::string plain = std::string("ZK >> Admob:") + w.token + ":" + std::string(stage);
  const bool smart = kind == AdKind::SmallSmartBanner;
  if (kind == AdKind::SmallBanner && stage == "WillDisplay" && t == 0) return plain;
  if (stage == "Closed" && kind != AdKind::SmallBanner) return plain;
  if (smart && t == 0 && (stage == "LoadRequest" || stage == "Loaded" || stage == "Displayed")) return plain;
  if (smart && stage == "Loaded") return w.Line(stage, t) + ")";
  return w.Line(stage, t);
}

}  // namespace

// Returns a reference because BannerEvent writes through it. Any kind without a case of its own
// ends up at the medium banner's flag.
bool& M::BannerLoadedFlag(AdKind kind) {
  switch (kind) {
    case AdKind::SmallBanner: return isSmallBannerLoaded;
    case AdKind::SmallAdaptiveBanner: return isSmallAdaptiveBannerLoaded;
    case AdKind::SmallSmartBanner: return isSmallSmartBannerLoaded;
    default: return isMediumBannerLoaded;
  }
}

// These flags follow the load callbacks: BannerEvent sets one on Loaded and clears it on a failed
// load of the current tier. Hiding or closing a banner leaves it set, and LoadBanner makes no
// request while it is.
bool M::IsMediumBannerReady() { return isMediumBannerLoaded; }
bool M::IsSmallBannerReady() { return isSmallBannerLoaded; }
bool M::IsSmallAdaptiveBannerReady() { return isSmallAdaptiveBannerLoaded; }
bool M::IsSmallSmartBannerReady() { return isSmallSmartBannerLoaded; }

void M::LoadSmallBanner() { LoadBanner(AdKind::SmallBanner); }
void M::LoadSmallAdaptiveBanner() { LoadBanner(AdKind::SmallAdaptiveBanner); }
void M::LoadSmallSmartBanner() { LoadBanner(AdKind::SmallSmartBanner); }
void M::LoadMediumBanner() { LoadBanner(AdKind::MediumBanner); }

// Requests the current tier of a kind: it picks the unit and size, replaces the tier's view, binds
// the handlers and starts the load. The result comes back through BannerEvent. A failed
// precondition ends the call silently, without a log line or an analytics step.
void M::LoadBanner(AdKind kind) {
  const BannerKind& k = Banner(kind);
  const AdWaterfall& w = k.tiers;
  // Banner loads never set Loading; only the callbacks write the status.
  if (BannerLoadedFlag(kind) || *w.status == AdLoadingStatus::Loading || adsStatus != AdType::Ads || !IsReachable())
    return;
  const int t = w.Current();
  if (t < 0) return;
  AdWaterfall::Step(BannerLine(kind, w, "LoadRequest", t), Tripled(E::LoadSmallBanner_H_Ecpm, kind), t);
  w.Hold(this, t);
  // A reference to the manager's own pointer, so the assignment below replaces the member itself.
  std::shared_ptr<ads::BannerView>& view = this->*k.views[t];
  // Must come before the assignment, which drops the manager's hold on the earlier view.
  if (k.destroyEarlier && view) view->destroy();
  const AdSize size = k.mediumRectangle ? AdSize::mediumRectangle()
                      : k.adaptiveSize    ? AdSize::currentOrientationAnchoredAdaptive(AdSize::FullWidth)
                                          : AdSize::smartBanner();
  // The view starts at a fixed place; ShowBanner moves it to the position its caller asks for.
  view = ads::BannerView::create(ADMOB_ID.*kBannerUnits[k.mediumRectangle][t], size,
                                 k.mediumRectangle ? AdPosition::BottomLeft : AdPosition::Top);
  // Bound before loadAd so that the handlers are in place whenever the result arrives.
  BindTier(view, kind, t);
  view->loadAd(ads::AdRequest{});
  // Keeps the medium rectangle off the screen until ShowBanner asks for it.
  if (k.mediumRectangle) view->hide();
}

void M::ShowSmallBanner(AdPosition pos) { ShowBanner(AdKind::SmallBanner, pos); }
void M::ShowSmallAdaptiveBanner(AdPosition pos) { ShowBanner(AdKind::SmallAdaptiveBanner, pos); }
void M::ShowSmallSmartBanner(AdPosition pos) { ShowBanner(AdKind::SmallSmartBanner, pos); }
void M::ShowMediumBanner(AdPosition pos) { ShowBanner(AdKind::MediumBanner, pos); }

// Shows the current tier's view at the given position. If that tier has no view, only the low tier
// starts a load; at t = 0 or 1 the call logs its step and does nothing more.
void M::ShowBanner(AdKind kind, AdPosition pos) {
  const BannerKind& k = Banner(kind);
  if (kind == AdKind::SmallBanner) {
    // Done before the initialisation test, so both hide calls are made even if the show itself is
    // then refused.
    hideSmallBanner();
    hideMediumBanner();
  }
  if (!isAdmobInitialized || !isAdmobBannerInitialized) return;
  try {
    const int t = k.tiers.Current();
    if (t < 0) return;
    AdWaterfall::Step(BannerLine(kind, k.tiers, "ShowCall", t), Tripled(E::ShowSmallBanner_H_Ecpm, kind), t);
    if (const std::shared_ptr<ads::BannerView>& view = this->*k.views[t]) {
      // Shown whether or not it holds an ad.
      Logging::Log(BannerLine(kind, k.tiers, "WillDisplay", t));
      view->hide();
      view->show();
      view->setPosition(pos);
    } else if (t == 2) {
      if (k.lowNotLoadedLine) Logging::Log(k.lowNotLoadedLine);
      // LoadBanner applies its own tests, so this may still request nothing. The banner is not
      // shown by this call either way.
      LoadBanner(kind);
    }
  } catch (const std::exception& e) {
    // A standard exception from the ad calls ends here as a log line and does not reach the
    // caller.
    Logging::Log(std::string(k.errorPrefix) + e.what());
  }
}

void M::HideSmallBannerEvent() { HideBanners(AdKind::SmallBanner); }
void M::HideSmallAdaptiveBannerEvent() { HideBanners(AdKind::SmallAdaptiveBanner); }
void M::HideMediumBannerEvent() { HideBanners(AdKind::MediumBanner); }

// Only the current tier's view, unlike the other kinds.
void M::HideSmallSmartBannerEvent() {
  const BannerKind& k = Banner(AdKind::SmallSmartBanner);
  const int t = k.tiers.Current();
  if (t < 0) return;
  if (const std::shared_ptr<ads::BannerView>& view = this->*k.views[t]) {
    Logging::Log("ZK >> Admob:smallSmartBanner:Hide");
    view->hide();
  }
}

// Goes through all three tiers, since the flags may have moved down after a higher tier's view was
// shown. Views, flags and status are kept, so a later show can use the same view. One line is
// logged per existing view.
void M::HideBanners(AdKind kind) {
  const BannerKind& k = Banner(kind);
  const std::string line = std::string("ZK >> Admob:") + k.tiers.token + ":Hide";
  for (auto view : k.views) {
    if (const std::shared_ptr<ads::BannerView>& v = this->*view) {
      Logging::Log(line);
      v->hide();
    }
  }
}

// Returns true for every input; the only effect is a log line for two events of the smart banner's
// high tier.
bool M::BannerAtOnce(AdKind kind, int tier, SdkEvent event) {
  if (kind != AdKind::SmallSmartBanner || tier != 0) return true;
  if (event == SdkEvent::Closed) Logging::Log("HandleAdClosed event received");
  if (event == SdkEvent::Paid) Logging::Log("HandleAdLeftApplication event received");
  return true;
}

// Turns an SDK event of one tier into log lines, analytics, status and flags. Events from a tier
// that is no longer current are dropped: once the flags stand at medium (1), a late event from
// high (0) changes nothing.
void M::BannerEvent(AdKind kind, int t, SdkEvent event, const ads::AdError& error) {
  const BannerKind& k = Banner(kind);
  const AdWaterfall& w = k.tiers;
  if (!w.Is(t)) return;
  switch (event) {
    case SdkEvent::Loaded:
      w.Succeeded(this, t, BannerLine(kind, w, "Loaded", t), Tripled(E::SmallBannerLoaded_H_Ecpm, kind));
      BannerLoadedFlag(kind) = true;
      return;
    case SdkEvent::FailedToLoad:
      // The medium rectangle goes back to NotLoaded after a failed load, where the small kinds
      // record NoInventory.
      w.NoInventory(t, k.mediumRectangle ? AdLoadingStatus::NotLoaded : AdLoadingStatus::NoInventory,
                    BannerLine(kind, w, "NoInventory", t), error, Tripled(E::SmallBannerNoInventory_H_Ecpm, kind));
      BannerLoadedFlag(kind) = false;  // before the fallback's load, which tests it
      w.FallBack(t);
      return;
    case SdkEvent::Opened:
      AdWaterfall::Step(BannerLine(kind, w, "Displayed", t), Tripled(E::SmallBannerDisplayed_H_Ecpm, kind), t);
      w.Release(this, t);
      return;
    case SdkEvent::Closed:
      AdWaterfall::Step(BannerLine(kind, w, "Closed", t), Tripled(E::SmallBannerClosed_H_Ecpm, kind), t);
      w.Release(this, t);
      return;
    case SdkEvent::Paid:
      // A paid event is reported as a click, with one value per kind and no tier: the medium
      // banner's is SmallBannerClicked + 3.
      Logging::Log(std::string("ZK >> Admob:") + w.token + ":Clicked");
      AdmobGA_Helper::GA_Log(E(int(E::SmallBannerClicked) + BannerIndex(kind)));
      w.Release(this, t);
      return;
    default:
      return;
  }
}

}  // namespace yw
