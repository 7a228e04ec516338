#pragma once
// The eCPM waterfall of one ad kind, written once for all of them. Three tiers,
// high, medium and low; the first whose flag is set is current. A request of a
// tier puts the kind's own load into the next lower tier's fallback hook; a no
// fill moves the flags down and invokes that hook, so the next tier is asked at
// once, inside the same action; a success, opening or close of the tier takes
// the load out of the hook again. A kind brings its flags, hooks and status,
// and the two rules in which the kinds differ.
#include <string>
#include <string_view>

#include "game/ads/AdLoadingStatus.h"
#include "game/ads/AdmobGAEvents.h"
#include "game/ads/FallbackHook.h"
#include "packages/ads_sdk/ads_types.h"

namespace yw {

// Where a no fill leads.
enum class NoFillRule {
  Down,         // the next tier alone; the low tier stays current
  DownOwnFlag,  // the next tier, clearing only the failing tier's flag
  DownThenTop,  // the next tier alone; after the low tier back to high, without a request
};

struct AdWaterfall {
  const char* token;  // the kind in log lines: "iad", "smallBanner", ...
  bool* flags[3];
  FallbackHook* hooks[2];  // medium, low
  FallbackHook::Operation load;
  AdLoadingStatus* status;
  NoFillRule noFill = NoFillRule::Down;
  // A request also empties the other hook (the load sits in one hook at a time).
  bool oneHookAtATime = false;

  // The current tier; -1 when no flag is set.
  int Current() const;
  bool Is(int tier) const { return *flags[tier]; }
  void Set(int tier) const;
  // The start of a run: high, both hooks empty.
  void Reset() const;

  // A request of `tier`: the load goes into the next lower tier's hook.
  void Hold(AdmobAdsManager* m, int tier) const;
  // The tier loaded, opened or closed: the load leaves that hook.
  void Release(AdmobAdsManager* m, int tier) const;

  // "ZK >> Admob:<token>:<stage>" and the tier's suffix.
  std::string Line(std::string_view stage, int tier) const;
  // A step's line and its analytics value (`high` moved by the tier).
  static void Step(const std::string& line, AdmobGAEvents high, int tier);

  // The success step: status Loaded, its line and value, the load out of the hook.
  void Succeeded(AdmobAdsManager* m, int tier, const std::string& line, AdmobGAEvents high) const;
  // The no-fill step's first part: the status, the line with the SDK's text
  // after " :: ", the value.
  void NoInventory(int tier, AdLoadingStatus to, const std::string& line, const ads::AdError& error,
                   AdmobGAEvents high) const;
  // Its second part: the flags move by the kind's rule and the next tier is
  // requested at once.
  void FallBack(int tier) const;
};

}  // namespace yw
