#pragma once
// The rules that tie the progress keys together: which key holds the level
// being played, when levels unlock, the mode switch after the last level and
// the frozen-truck release. Everything reads and writes yw::prefs() at the
// moment of the call; nothing is cached.
//
//   Level keys ......... activeLevelKey, twoWayLevelKey, playedExcavatorLevelKey,
//                        combinedExcavatorIndex
//   Menu start-up ...... writeDefaultIfAbsent, raiseLevelsUnlockedToCurrentLevel,
//                        raiseExcavatorHighWater, raiseManualHighWater, unlocksEntry
//   Level changes ...... constructionMissionCompleted, excavatorMissionCompleted,
//                        levelRewardGranted, replayLastLevel, switchModeAfterLastLevel
//   Frozen trucks ...... frozenTruckRelease (pure)

namespace yw::ProgressRules {

// "CurrentLevel" when "GameMode" is 0; otherwise "ManualLevel" when
// "ManualMode" is 1; otherwise "ExcavatorLevel". Level buttons 1 to 10 write it.
const char* activeLevelKey();
// "ExcavatorLevel" when "GameMode" is not 0, else "CurrentLevel"; never
// "ManualLevel". Level buttons 11 to 23 and the replay button write it.
const char* twoWayLevelKey();
// The excavator key an excavator mission completion raises: "ManualLevel"
// when "ManualMode" is not 0, else "ExcavatorLevel".
const char* playedExcavatorLevelKey();
// Index into tables shared by both excavator modes: "ManualLevel" + 10 when
// "ManualMode" is not 0, else "ExcavatorLevel".
int combinedExcavatorIndex();

// Stores 0 under an integer key that was never set; a set key is left alone.
void writeDefaultIfAbsent(const char* key);
// Menu start: "LevelsUnlocked" := max("LevelsUnlocked", "CurrentLevel"), so
// replaying an earlier level never locks the later ones again.
void raiseLevelsUnlockedToCurrentLevel();
// "LevelsUnlockedExcavator" := max(itself, "ExcavatorLevel"); never lowered.
void raiseExcavatorHighWater();
// "LevelsUnlockedManual" := max(itself, "ManualLevel"); never lowered.
void raiseManualHighWater();
// Whether "unlock up to `key`" unlocks level entry `entry` (0-based): entries
// 0 to the stored value inclusive, so an absent key unlocks entry 0 alone.
// Reads the key on every call, as the menus' unlock loops do.
bool unlocksEntry(const char* key, int entry);

// "CurrentLevel" + 1 (once per construction mission).
void constructionMissionCompleted();
// "LevelsUnlocked" + 1 and playedExcavatorLevelKey() + 1, on every call.
void excavatorMissionCompleted();
// The rewarded "level" ad: "LevelsUnlocked" + 1.
void levelRewardGranted();
// Replay the level just completed: twoWayLevelKey() - 1.
void replayLastLevel();
// After a completed level, before the mission scene reloads: with
// "CurrentLevel" 23 or more, "GameMode" := 1; otherwise, with "ExcavatorLevel"
// 10 or more, "ManualMode" := 1 and "ExcavatorLevel" := 10. Returns true when
// the caller must first request the menu scene ("CurrentLevel" 44 or more).
bool switchModeAfterLastLevel();

// What the vehicle controller does with its own rigid body this frame.
enum class FrozenTruckRelease {
  None,
  // Release all constraints, set the `setConstraints` flag and log kSetConstraintsLog.
  ReleaseAndSetFlag,
  // Release all constraints.
  Release,
};
inline constexpr const char* kSetConstraintsLog = "setConstraints is being done";
// With gas at least 0.1: "GameMode" 0 and the flag still false releases and
// sets the flag; "GameMode" 1 and "ManualLevel" 2, 4, 7, 8 or 9 releases.
FrozenTruckRelease frozenTruckRelease(int gameMode, int manualLevel, float gas, bool setConstraints);

}  // namespace yw::ProgressRules
