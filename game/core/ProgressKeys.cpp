#include "game/core/ProgressKeys.h"

#include <array>

namespace yw::ProgressKeys {
namespace {

constexpr std::array<KeyInfo, 18> kKeys = {{
    {GameMode, false},
    {ManualMode, false},
    {CurrentLevel, false},
    {ExcavatorLevel, false},
    {ManualLevel, false},
    {LevelsUnlocked, false},
    {LevelsUnlockedExcavator, false},
    {LevelsUnlockedManual, false},
    {TutorialSet, false},
    {CurrentContro, false},
    {coinsreward, false},
    {Coinsoff, false},
    {ForkMat, false},
    {ExcavatorMat, false},
    {TruckMat, false},
    {Showing2XRewarded, false},
    {GameId, true},
    {ConsentAd, false},
}};

}  // namespace

std::span<const KeyInfo> all() { return kKeys; }

const KeyInfo* find(std::string_view name) {
  for (const KeyInfo& k : kKeys)
    if (name == k.name) return &k;
  return nullptr;
}

}  // namespace yw::ProgressKeys
