/*
 * Keeps load operations in subscription order and calls them on request. Entries are matched by
 * target address and operation, but called through the weak reference, so one whose manager is
 * gone is skipped.
 */
#include "game/ads/FallbackHook.h"

#include <algorithm>

#include "game/ads/AdmobAdsManager.h"

namespace yw {

void FallbackHook::Subscribe(AdmobAdsManager* target, Operation op) {
  if (Holds(target, op)) return;
  entries_.push_back({target, target->weakAs(target), op});
}

void FallbackHook::Unsubscribe(AdmobAdsManager* target, Operation op) {
  std::erase_if(entries_, [&](const Entry& e) { return e.target == target && e.op == op; });
}

bool FallbackHook::Holds(const AdmobAdsManager* target, Operation op) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.target == target && e.op == op; });
}

void FallbackHook::Invoke() const {
  // A subscriber may change the list (its load subscribes the next hook).
  const std::vector<Entry> snapshot = entries_;
  // Runs on the copy: operations subscribed during this loop wait for the next Invoke.
  for (const Entry& e : snapshot)
    if (AdmobAdsManager* m = e.ref.get()) (m->*e.op)();
}

}  // namespace yw
