#include <string>
#include <utility>

#include "content/flatbed_truck_model.h"
#include "content/mission_scene_parts.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "game/forklift/ForkCollision.h"
#include "game/forklift/YardworksLifterManager.h"
#include "game/machines/ForkController.h"
#include "packages/vehicles/vehicle_scene_manager.h"

using namespace yw;

namespace content {

namespace {

using M = YardworksLifterManager;

// Fields named after the level objects that stand for them.
#define F(field) std::pair{#field, &M::field}
constexpr std::pair<const char*, GameObject* M::*> kObjectFields[] = {
    F(giftObject), F(giftObject2), F(giftObject3), F(pallet), F(liftArrow), F(directionArrow1), F(directionArrow2),
    F(mainCamera), F(liftCamera), F(directionPiece1), F(directionPiece2), F(directionPieceLvl7One),
    F(directionPieceLvl7Two), F(directionPieceLvl7Three), F(placeObject), F(placeObject2), F(placeObject3),
    F(placeObject4), F(placeObject2Direction), F(placeObject3Direction), F(tutorialIndicator), F(giftObjectLvl7),
    F(giftObjectLvl72), F(forkObjectOne), F(forkObjectTwo), F(forkObjectL71), F(forkObjectL7),
    F(Handtutorial_down), F(handtutorial_up), F(stopPos), F(directionL81), F(directionL82), F(directionL83),
    F(directionL84), F(gravelSack), F(gravelSack2), F(forkObjectL8), F(directionL10), F(directionL101),
    F(directionL102), F(directionL103), F(directionL104), F(directionL105), F(placeObjLvl101), F(placeObjLvl102),
    F(placeObjLvl103), F(placeObject10), F(gravelSack101), F(directionL111), F(directionL112), F(directionL113),
    F(placeObjLvl111), F(placeObjLvl112), F(placeObjLvl113), F(directionL131), F(directionL132), F(directionL133),
    F(directionL134), F(placeObjLvl131), F(placeObjLvl132), F(placeObjLvl133), F(placeObjLvl134), F(lifterStandL14),
    F(directionL14), F(arrow14), F(pickStand15), F(pickStand152), F(dropStand15), F(dropStand152), F(lifterOnTruck),
    F(pickStand16), F(pickStand162), F(dropStand16), F(dropStand162), F(lifterStandL16), F(newDirection),
    F(pickStand18), F(pickStand182), F(pickStand183), F(dropStand18), F(dropStand182), F(dropStand183),
    F(lifterStandL18), F(newDirection18), F(pickStand19), F(pickStand192), F(pickStand193), F(dropStand19),
    F(dropStand192), F(dropStand193), F(lifterStandL19), F(newDirection19)};
constexpr std::pair<const char*, Transform* M::*> kTransformFields[] = {
    F(levl4Object), F(levl7Object),  F(levl8Object),  F(levl10Object), F(levl12Object), F(levl13Object),
    F(levl15Object), F(levl17Object), F(levl18Object), F(levl19Object), F(handTut)};
#undef F

// The fork tines in the forklift model's own frame: a thin box over both
// tines, so that raising into a load's pockets meets its pick-up trigger.
constexpr Vec3 kTinesCentre{0, 0.105f, 1.64f};
constexpr Vec3 kTinesSize{0.82f, 0.12f, 1.1f};
// The fork view: above the seat, looking down the tines to their tips.
constexpr Vec3 kForkViewAt{0, 2.15f, -0.35f};
constexpr float kForkViewPitch = 32;

// The level object of that name in any construction file. The fields exist
// once, so a name found in two files is reported and the first one is used.
GameObject* levelObject(const LevelSet& set, const char* name) {
  GameObject* found = nullptr;
  std::string first;
  for (const auto& [file, objects] : set.objects) {
    auto it = objects.find(name);
    if (it == objects.end()) continue;
    if (!found) {
      found = it->second;
      first = file;
    } else {
      log::warning(std::string("Forklift missions: \"") + name + "\" is in " + first + " and " + file + "; " + first +
                   "'s is used");
    }
  }
  return found;
}

// Pick-up triggers on the truck's gravel sacks (scene objects, so not in a
// level file): the routed tag of the unloading level and the side tag of the
// four-load level, each a direct child of its sack at pocket height.
void sackTrigger(GameObject* sack, const char* name, const char* tag, float side) {
  GameObject* t = GameObject::create(name, &sack->transform());
  t->transform().setLocalPosition({side * 0.27f, 0.2f, 0});
  t->setTag(tag);
  auto* box = t->addComponent<BoxCollider>();
  box->setSize({side == 0 ? 1.0f : 0.46f, 0.16f, 1.0f});
  box->setIsTrigger(true);
}

void truckSackTriggers(GameObject* flatTruck) {
  Transform* sacks = flatTruck->transform().find("CargoHolder/gravelSacks");
  if (!sacks) return;
  if (Transform* one = sacks->find("Gravel_Sack (1)")) {
    sackTrigger(&one->gameObject(), "PickUpL9", "PickUpL9", 0);
    sackTrigger(&one->gameObject(), "PickUpL122", "PickUpL122", -1);
    sackTrigger(&one->gameObject(), "PickUpL123", "PickUpL123", 1);
  }
  if (Transform* two = sacks->find("Gravel_Sack (2)")) {
    sackTrigger(&two->gameObject(), "PickUpL91", "PickUpL91", 0);
    sackTrigger(&two->gameObject(), "PickUpL12", "PickUpL12", -1);
    sackTrigger(&two->gameObject(), "PickUpL121", "PickUpL121", 1);
  }
}

}  // namespace

// The forklift's mission manager on the forklift, its fork contacts on
// "mainFork" under the carriage, and every field pointed at the level object
// of its name, or at an inert placeholder (hidden, under a hidden holder)
// where no level file has one: handlers of one level touch the fields of
// others.
void wireForkliftMissions(MissionSceneParts& parts) {
  GameObject* lifter = parts.forkLifter;
  ForkController* fork = parts.fork;
  if (!lifter || !fork || !fork->fork) {
    log::error("Forklift missions: the forklift or its carriage is missing; the forklift missions are not wired");
    return;
  }
  Transform& root = lifter->transform();

  GameObject* mainFork = GameObject::create("mainFork", fork->fork);
  mainFork->transform().setPositionAndRotation(root.transformPoint(kTinesCentre), root.rotation());
  auto* tines = mainFork->addComponent<BoxCollider>();
  tines->setSize(kTinesSize);
  tines->setIsTrigger(true);

  GameObject* viewPos = GameObject::create("ForkCameraPos", &root);
  viewPos->transform().setPositionAndRotation(root.transformPoint(kForkViewAt),
                                              root.rotation() * math::euler(kForkViewPitch, 0, 0));
  // The fork camera copies that pose every frame as its own local pose, so
  // it stands at the scene's root.
  GameObject* forkCamera = nullptr;
  if (Transform* cam = root.find("CameraMount/ForkCamera")) {
    cam->setParent(nullptr);
    forkCamera = &cam->gameObject();
  }

  auto* m = lifter->addComponent<YardworksLifterManager>();
  GameObject* holder = GameObject::create("ForkMissionPlaceholders", parts.site);
  holder->setActive(false);
  auto placeholder = [&](const char* name) { return GameObject::create(name, &holder->transform()); };
  for (const auto& [name, field] : kObjectFields) {
    GameObject* o = levelObject(parts.constructionLevels, name);
    m->*field = o ? o : placeholder(name);
  }
  for (const auto& [name, field] : kTransformFields) {
    GameObject* o = levelObject(parts.constructionLevels, name);
    m->*field = &(o ? o : placeholder(name))->transform();
  }

  m->ControlUI = parts.drive.root;
  m->forkLiftHandles = parts.forkLiftHandles;
  m->forkCamera = forkCamera ? forkCamera : placeholder("forkCamera");
  m->forkCameraPos = viewPos;
  m->fork_Instance = fork;
  m->sceneManager = parts.sceneManager;
  m->mainFork = mainFork;
  Transform* gas = parts.drive.root ? parts.drive.root->transform().find("Gas") : nullptr;
  m->raceButton = gas ? &gas->gameObject() : placeholder("raceButton");
  Transform* bed = parts.flatTruck ? parts.flatTruck->transform().find("Bed") : nullptr;
  m->truck = bed ? bed : &placeholder("truck")->transform();

  mainFork->addComponent<ForkCollision>()->posPlace = m;
  if (parts.flatTruck) truckSackTriggers(parts.flatTruck);
}

}  // namespace content
