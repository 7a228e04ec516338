/*
 * Tells the engine which builder function belongs to which scene, without running any of them
 * here. Scenes in the build list get an index as well as a name, both taken from one SceneIds
 * entry so the two can't drift apart. Sandboxes are registered under their SceneIds entry alone.
 */
#include "content/scene_registry.h"

#include <utility>

#include "content/ads_scene.h"
#include "content/demo_scene.h"
#include "content/dig_scene.h"
#include "content/forklift_scene.h"
#include "content/ingame_ui.h"
#include "content/intro_scene.h"
#include "content/levers_scene.h"
#include "content/machines_scene.h"
#include "content/mission_scene.h"
#include "content/missions_scene.h"
#include "content/menu_scene.h"
#include "content/rig_scene.h"
#include "content/showroom_scene.h"
#include "content/site_scene.h"
#include "content/startup_scene.h"
#include "content/yard_scene.h"

#include "engine/scene/engine.h"
#include "game/core/SceneIds.h"

namespace content {

// A new scene needs its SceneIds entry, its builder's header and one line here. A builder is a
// free function taking the scene, or a static member such as RigScene::build, which can be passed
// the same way.
void registerScenes(yw::Engine& engine) {
  namespace S = yw::SceneIds;
  // Build list. Each builder fills a fresh scene.
  const auto build = [&](const S::BuildScene& scene, yw::SceneBuilder builder) {
    // The builder arrives by value and is moved on, so the engine gets the callable without
    // another copy.
    engine.setBuildScene(scene.index, scene.name, std::move(builder));
  };
  build(S::Startup, content::buildStartupScene);
  build(S::Menu, content::buildMenuScene);
  build(S::GamePlay, content::buildMissionScene);
  build(S::Intro, content::buildIntroScene);
  // Sandboxes (not in the build list); one line each.
  engine.addSandboxScene(S::Rig, content::RigScene::build);
  engine.addSandboxScene(S::Yard, content::buildYardScene);
  engine.addSandboxScene(S::Levers, content::buildLeversScene);
  engine.addSandboxScene(S::Demo, content::buildDemoScene);
  engine.addSandboxScene(S::Ads, content::buildAdsScene);
  engine.addSandboxScene(S::Forklift, content::buildForkliftScene);
  engine.addSandboxScene(S::Missions, content::buildMissionsScene);
  engine.addSandboxScene(S::Dig, content::buildDigScene);
  engine.addSandboxScene(S::InGame, content::buildInGameSandbox);
  engine.addSandboxScene(S::Showroom, content::buildShowroomScene);
  engine.addSandboxScene(S::Site, content::buildSiteScene);
  engine.addSandboxScene(S::Machines, content::buildMachinesScene);
}

}  // namespace content
