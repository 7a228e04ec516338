#include "game/missions/YardworksPlayerManager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/menus/ProgressKeys.h"
#include "game/missions/MissionLinks.h"

namespace yw {

namespace {
constexpr const char* kName = "YardworksPlayerManager";

using Self = YardworksPlayerManager;
using ObjectField = GameObject* Self::*;
using MaterialField = std::shared_ptr<Material> Self::*;

struct Part {
  ObjectField field;
  const char* name;
};

struct PaintSet {
  const char* key;
  MaterialField materials[3];
  const char* materialNames[3];
  const Part* parts;
  int partCount;
};

constexpr Part kForkParts[] = {
    {&Self::forkObject, "forkObject"}, {&Self::forkObject2, "forkObject2"}, {&Self::forkObject3, "forkObject3"}};
constexpr Part kExcParts[] = {
    {&Self::excObject, "excObject"},   {&Self::excObject2, "excObject2"}, {&Self::excObject3, "excObject3"},
    {&Self::excObject4, "excObject4"}, {&Self::excObject5, "excObject5"}, {&Self::excObject6, "excObject6"},
    {&Self::excObject7, "excObject7"}, {&Self::excObject8, "excObject8"}, {&Self::excObject9, "excObject9"}};
constexpr Part kTruckParts[] = {
    {&Self::truckObject, "truckObject"}, {&Self::truckObject2, "truckObject2"}, {&Self::truckObject3, "truckObject3"}};

const PaintSet kPaints[] = {
    {ProgressKeys::ForkMat, {&Self::forkMat1, &Self::forkMat2, &Self::forkMat3}, {"forkMat1", "forkMat2", "forkMat3"},
     kForkParts, 3},
    {ProgressKeys::ExcavatorMat, {&Self::excMat1, &Self::excMat2, &Self::excMat3}, {"excMat1", "excMat2", "excMat3"},
     kExcParts, 9},
    {ProgressKeys::TruckMat, {&Self::truckMat1, &Self::truckMat2, &Self::truckMat3},
     {"truckMat1", "truckMat2", "truckMat3"}, kTruckParts, 3},
};
}  // namespace

YardworksPlayerManager* YardworksPlayerManager::instance = nullptr;

void YardworksPlayerManager::onStart() {
  instance = this;
  show(Machine::Tractor);
  paintMachines();
}

void YardworksPlayerManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

void YardworksPlayerManager::TractorBtn() { show(Machine::Tractor); }
void YardworksPlayerManager::ForkBtn() { show(Machine::Fork); }
void YardworksPlayerManager::ExcavatBtn() { show(Machine::Excavator); }
void YardworksPlayerManager::TruckBtn() { show(Machine::Truck); }

void YardworksPlayerManager::PlayBtn() { Engine::current().loadScene(kIntroScene); }
void YardworksPlayerManager::BackBtn() { Engine::current().loadScene(kMenuScene); }

void YardworksPlayerManager::show(Machine m) {
  // Models first, then highlights, so exactly one of each stays visible.
  showLinked(tractor, m == Machine::Tractor, *this, kName, "tractor");
  showLinked(forkLifter, m == Machine::Fork, *this, kName, "forkLifter");
  showLinked(excavator, m == Machine::Excavator, *this, kName, "excavator");
  showLinked(truck, m == Machine::Truck, *this, kName, "truck");
  showLinked(selecttractor, m == Machine::Tractor, *this, kName, "selecttractor");
  showLinked(selectTruck, m == Machine::Truck, *this, kName, "selectTruck");
  showLinked(selectExcavator, m == Machine::Excavator, *this, kName, "selectExcavator");
  showLinked(selectFork, m == Machine::Fork, *this, kName, "selectFork");
}

void YardworksPlayerManager::paintMachines() {
  for (const PaintSet& set : kPaints) {
    const int choice = prefs().getInt(set.key);
    if (choice < 0 || choice > 2) continue;  // not a paint: the model keeps what it wears
    const std::shared_ptr<Material>& mat = this->*set.materials[choice];
    if (!linkSet(mat.get(), *this, kName, set.materialNames[choice], std::string("painting by ") + set.key)) continue;
    for (int i = 0; i < set.partCount; ++i) {
      GameObject* obj = this->*set.parts[i].field;
      if (!linkSet(obj, *this, kName, set.parts[i].name, "painting it")) continue;
      auto* renderer = obj->getComponent<MeshRenderer>();
      if (!renderer) {
        log::error(std::string(kName) + " on " + gameObject().name() + ": " + set.parts[i].name + " (" + obj->name() +
                   ") has no MeshRenderer; painting it skipped");
        continue;
      }
      renderer->material = mat;
    }
  }
}

}  // namespace yw
