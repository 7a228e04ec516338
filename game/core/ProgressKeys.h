#pragma once
// The names under which the game keeps its progress in yw::prefs(). They are
// the contract between menus, missions, ads and start-up: every reader and
// writer uses these constants, never its own literal. Integers unless marked;
// an absent integer reads 0, the absent string "".
//
// Levels are stored 0-based: "CurrentLevel" 0..22 (construction site),
// "ExcavatorLevel" and "ManualLevel" 0..9 (automatic and manual excavator);
// the menus' buttons 34 to 43 and the mode switch still express manual levels
// as "ExcavatorLevel" 10..19.
#include <span>
#include <string_view>

namespace yw::ProgressKeys {

inline constexpr const char* GameMode = "GameMode";          // 0 construction site, 1 excavator
inline constexpr const char* ManualMode = "ManualMode";      // with GameMode 1: 0 automatic, 1 manual
inline constexpr const char* CurrentLevel = "CurrentLevel";  // construction level to play next
inline constexpr const char* ExcavatorLevel = "ExcavatorLevel";
inline constexpr const char* ManualLevel = "ManualLevel";
inline constexpr const char* LevelsUnlocked = "LevelsUnlocked";                    // highest unlocked, inclusive
inline constexpr const char* LevelsUnlockedExcavator = "LevelsUnlockedExcavator";  // never lowered
inline constexpr const char* LevelsUnlockedManual = "LevelsUnlockedManual";        // never lowered
inline constexpr const char* TutorialSet = "TutorialSet";
inline constexpr const char* CurrentContro = "CurrentContro";  // 1 touch, 2 tilt, 3 steering wheel, 0 never chosen
inline constexpr const char* coinsreward = "coinsreward";      // coin balance
inline constexpr const char* Coinsoff = "Coinsoff";            // 1 hides the collectable coins
inline constexpr const char* ForkMat = "ForkMat";
inline constexpr const char* ExcavatorMat = "ExcavatorMat";
inline constexpr const char* TruckMat = "TruckMat";
inline constexpr const char* Showing2XRewarded = "Showing2XRewarded";
inline constexpr const char* GameId = "GameId";  // string
inline constexpr const char* ConsentAd = "ConsentAd";

struct KeyInfo {
  const char* name;
  bool isString;
};

// Every key above, in the order listed.
std::span<const KeyInfo> all();
// The key of that name, or nullptr when the game does not use it.
const KeyInfo* find(std::string_view name);

}  // namespace yw::ProgressKeys
