/*
 * Moves one ad kind between its three tiers by writing through pointers to flags, hooks and
 * status, so the methods can stay const. Hold prepares the fallback before a request; afterwards
 * either Succeeded withdraws it or NoInventory and FallBack use it up.
 */
#include "game/ads/AdWaterfall.h"

#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Logging.h"

namespace yw {

namespace {
const char* const kSuffix[3] = {"_H_Ecpm", "_M_Ecpm", "_L_Ecpm"};
}  // namespace

int AdWaterfall::Current() const { return Is(0) ? 0 : Is(1) ? 1 : Is(2) ? 2 : -1; }

void AdWaterfall::Set(int tier) const {
  for (int t = 0; t < 3; ++t) *flags[t] = t == tier;
}

void AdWaterfall::Reset() const {
  Set(0);
  for (FallbackHook* h : hooks) h->Clear();
}

void AdWaterfall::Hold(AdmobAdsManager* m, int tier) const {
  // The low tier has no tier below it, hence no hook.
  if (tier > 1) return;
  hooks[tier]->Subscribe(m, load);
  // With two hooks, 1 - tier is the other one: tier 0 empties hooks[1], tier 1 empties hooks[0].
  if (oneHookAtATime) hooks[1 - tier]->Unsubscribe(m, load);
}

void AdWaterfall::Release(AdmobAdsManager* m, int tier) const {
  if (tier < 2) hooks[tier]->Unsubscribe(m, load);
}

std::string AdWaterfall::Line(std::string_view stage, int tier) const {
  return std::string("ZK >> Admob:") + token + ":" + std::string(stage) + kSuffix[tier];
}

void AdWaterfall::Step(const std::string& line, AdmobGAEvents high, int tier) {
  Logging::Log(line);
  AdmobGA_Helper::GA_Log(Tiered(high, tier));
}

void AdWaterfall::Succeeded(AdmobAdsManager* m, int tier, const std::string& line, AdmobGAEvents high) const {
  *status = AdLoadingStatus::Loaded;
  Step(line, high, tier);
  Release(m, tier);
}

void AdWaterfall::NoInventory(int tier, AdLoadingStatus to, const std::string& line, const ads::AdError& error,
                              AdmobGAEvents high) const {
  *status = to;
  Step(line + " :: " + error.toString(), high, tier);
}

void AdWaterfall::FallBack(int tier) const {
  if (tier == 2) {
    if (noFill == NoFillRule::DownThenTop) Set(0);
    return;
  }
  // From flags {true, false, true}, a failing tier 0 leaves {false, true, true} here, while Set(1)
  // would give {false, true, false}.
  if (noFill == NoFillRule::DownOwnFlag) {
    *flags[tier] = false;
    *flags[tier + 1] = true;
  } else {
    Set(tier + 1);
  }
  // The hook holds the kind's own load: the next tier is requested now.
  hooks[tier]->Invoke();
}

}  // namespace yw
