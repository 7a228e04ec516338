#pragma once
// A fallback hook of the waterfall: a multicast list of bound load operations
// of the ad manager, holding each operation at most once. Subscribing a held
// operation or unsubscribing one that is not held changes nothing; invoking an
// empty hook does nothing; invoking does not empty it. Main thread only.
#include <vector>

#include "engine/scene/weak_ref.h"

namespace yw {

class AdmobAdsManager;

class FallbackHook {
 public:
  using Operation = void (AdmobAdsManager::*)();

  void Subscribe(AdmobAdsManager* target, Operation op);
  void Unsubscribe(AdmobAdsManager* target, Operation op);
  void Invoke() const;
  bool Holds(const AdmobAdsManager* target, Operation op) const;
  int Count() const { return int(entries_.size()); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    const AdmobAdsManager* target;
    WeakRef<AdmobAdsManager> ref;
    Operation op;
  };
  std::vector<Entry> entries_;
};

}  // namespace yw
