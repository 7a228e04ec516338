#pragma once
// Every scene the game knows: the build list (index and name) and the named
// sandboxes outside it. content/scene_registry.cpp registers a builder under
// each of these; every other loader names a constant here, never its own
// number or string, so a renumbered or renamed scene changes in one place.

namespace yw::SceneIds {

struct BuildScene {
  int index;
  const char* name;
};

// The build list, in order.
inline constexpr BuildScene Startup{0, "Yardworks_Startup"};    // splash or consent, then the menu
inline constexpr BuildScene Menu{1, "Yardworks_Menu"};          // the construction-site menu
inline constexpr BuildScene GamePlay{2, "Yardworks_GamePlay"};  // the mission scene, every level
inline constexpr BuildScene Intro{3, "Yardworks_Intro"};        // the cut scene before the first level

// Sandboxes, by name.
inline constexpr const char* Rig = "rig";
inline constexpr const char* Yard = "yard";
inline constexpr const char* Levers = "levers";
inline constexpr const char* Demo = "demo";
inline constexpr const char* Ads = "ads";
inline constexpr const char* Forklift = "forklift";
inline constexpr const char* Missions = "missions";
inline constexpr const char* Dig = "dig";
inline constexpr const char* InGame = "ingame";
inline constexpr const char* Showroom = "showroom";
inline constexpr const char* Site = "site";
inline constexpr const char* Machines = "machines";

}  // namespace yw::SceneIds
