#include "game/core/ProgressRules.h"

#include <algorithm>
#include <climits>

#include "engine/core/settings_store.h"
#include "game/core/ProgressKeys.h"

namespace yw::ProgressRules {
namespace {

int get(const char* key) { return prefs().getInt(key); }
void set(const char* key, int value) { prefs().setInt(key, value); }
// Saturates: a stored value edited to the int limit must not overflow.
void add(const char* key, int delta) {
  const long long sum = (long long)get(key) + delta;
  set(key, int(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}
void raiseTo(const char* key, const char* floorKey) {
  const int floor = get(floorKey);
  if (get(key) < floor) set(key, floor);
}

}  // namespace

using namespace ProgressKeys;

const char* activeLevelKey() {
  if (get(GameMode) == 0) return CurrentLevel;
  return get(ManualMode) == 1 ? ManualLevel : ExcavatorLevel;
}

const char* twoWayLevelKey() { return get(GameMode) != 0 ? ExcavatorLevel : CurrentLevel; }

const char* playedExcavatorLevelKey() { return get(ManualMode) != 0 ? ManualLevel : ExcavatorLevel; }

int combinedExcavatorIndex() { return get(ManualMode) != 0 ? get(ManualLevel) + 10 : get(ExcavatorLevel); }

void writeDefaultIfAbsent(const char* key) {
  if (!prefs().hasKey(key)) set(key, 0);
}

void raiseLevelsUnlockedToCurrentLevel() { raiseTo(LevelsUnlocked, CurrentLevel); }
void raiseExcavatorHighWater() { raiseTo(LevelsUnlockedExcavator, ExcavatorLevel); }
void raiseManualHighWater() { raiseTo(LevelsUnlockedManual, ManualLevel); }

bool unlocksEntry(const char* key, int entry) { return entry >= 0 && entry <= get(key); }

void constructionMissionCompleted() { add(CurrentLevel, 1); }

void excavatorMissionCompleted() {
  add(LevelsUnlocked, 1);
  add(playedExcavatorLevelKey(), 1);
}

void levelRewardGranted() { add(LevelsUnlocked, 1); }

void replayLastLevel() { add(twoWayLevelKey(), -1); }

bool switchModeAfterLastLevel() {
  const int current = get(CurrentLevel);
  if (current >= 23) {
    set(GameMode, 1);
  } else if (get(ExcavatorLevel) >= 10) {
    set(ManualMode, 1);
    set(ExcavatorLevel, 10);
  }
  return current >= 44;
}

FrozenTruckRelease frozenTruckRelease(int gameMode, int manualLevel, float gas, bool setConstraints) {
  if (!(gas >= 0.1f)) return FrozenTruckRelease::None;
  if (gameMode == 0 && !setConstraints) return FrozenTruckRelease::ReleaseAndSetFlag;
  constexpr int kFrozenManualLevels[] = {2, 4, 7, 8, 9};
  if (gameMode == 1 && std::ranges::find(kFrozenManualLevels, manualLevel) != std::end(kFrozenManualLevels))
    return FrozenTruckRelease::Release;
  return FrozenTruckRelease::None;
}

}  // namespace yw::ProgressRules
