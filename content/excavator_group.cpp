#include "content/dump_truck_model.h"
#include "content/excavator_model.h"
#include "content/low_loader_model.h"
#include "content/mission_scene.h"
#include "content/mission_scene_parts.h"
#include "content/ui_parts.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/machines/ExcavatorController.h"

using namespace yw;

namespace content {

void buildExcavatorGroup(MissionSceneParts& parts) {
  // The manager comes with the excavator missions; until then the group is empty.
  GameObject* manager = GameObject::create("ExcavatGameManager");
  manager->addComponent<ExcavatorGroupStandIn>();
  manager->setActive(false);
  parts.excavatGameManager = manager;
  GameObject* control = uiObject("ExcavatControl", parts.canvas, {0, 0}, {0, 0});
  control->getComponent<RectTransform>()->stretchToParent();
  parts.excavatControl = control;
  GameObject* levels = GameObject::create("ExcavatLevels");
  parts.excavatLevels = levels;

  GameObject* excavator = buildExcavatorModel("Model_Excavator_New", {40, kSiteGround, -60}, 0);
  excavator->transform().setParent(&levels->transform());
  excavator->addComponent<Rigidbody>()->setMass(21000);
  excavator->addComponent<ExcavatorController>()->rigidBodyComponent = excavator;
  excavator->setActive(false);
  parts.excavator = excavator;

  GameObject* dumpTruck = buildDumpTruckModel({40, kSiteGround, -80}, 0);
  dumpTruck->transform().setParent(&levels->transform());
  dumpTruck->setActive(false);
  parts.dumpTruck = dumpTruck;

  GameObject* lowLoader = buildLowLoaderModel({40, kSiteGround, -110}, 0);
  lowLoader->transform().setParent(&levels->transform());
  lowLoader->setActive(false);
  parts.lowLoader = lowLoader;
  parts.excavatorCopy = &lowLoader->transform().find("excavatorDuplicate")->gameObject();
}

}  // namespace content
