#include "content/scene_registry.h"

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

namespace content {

void registerScenes(yw::Engine& engine) {
  // Build list. Each builder fills a fresh scene.
  engine.setBuildScene(0, "Yardworks_Startup", content::buildStartupScene);
  engine.setBuildScene(1, "Yardworks_Menu", content::buildMenuScene);
  engine.setBuildScene(2, "Yardworks_GamePlay", content::buildMissionScene);
  engine.setBuildScene(3, "Yardworks_Intro", content::buildIntroScene);
  // Sandboxes (not in the build list); one line each.
  engine.addSandboxScene("rig", content::RigScene::build);
  engine.addSandboxScene("yard", content::buildYardScene);
  engine.addSandboxScene("levers", content::buildLeversScene);
  engine.addSandboxScene("demo", content::buildDemoScene);
  engine.addSandboxScene("ads", content::buildAdsScene);
  engine.addSandboxScene("forklift", content::buildForkliftScene);
  engine.addSandboxScene("missions", content::buildMissionsScene);
  engine.addSandboxScene("dig", content::buildDigScene);
  engine.addSandboxScene("ingame", content::buildInGameSandbox);
  engine.addSandboxScene("showroom", content::buildShowroomScene);
  engine.addSandboxScene("site", content::buildSiteScene);
  engine.addSandboxScene("machines", content::buildMachinesScene);
}

}  // namespace content
