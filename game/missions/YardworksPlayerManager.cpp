/*
 * Shows one of four machine models with its matching button highlight, and paints the machines
 * once when the component starts. Start-up and the four machine buttons all go through show(),
 * which keeps no record of the current choice. The other two buttons leave the scene by loading
 * another by its index.
 */
#include "game/missions/YardworksPlayerManager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneIds.h"
#include "game/core/SceneRefs.h"
#include "game/missions/MachinePaint.h"

namespace yw {

namespace {
constexpr const char* kName = "YardworksPlayerManager";
}  // namespace

YardworksPlayerManager* YardworksPlayerManager::instance = nullptr;

void YardworksPlayerManager::onStart() {
  instance = this;
  show(Machine::Tractor);
  paintMachines();
}

void YardworksPlayerManager::onDestroy() {
  // If another copy has started since, instance already points at that one and must be left alone.
  if (instance == this) instance = nullptr;
}

void YardworksPlayerManager::TractorBtn() { show(Machine::Tractor); }
void YardworksPlayerManager::ForkBtn() { show(Machine::Fork); }
void YardworksPlayerManager::ExcavatBtn() { show(Machine::Excavator); }
void YardworksPlayerManager::TruckBtn() { show(Machine::Truck); }

void YardworksPlayerManager::PlayBtn() { Engine::current().loadScene(SceneIds::Intro.index); }
void YardworksPlayerManager::BackBtn() { Engine::current().loadScene(SceneIds::Menu.index); }

// Rewrites all eight visibility states from m on every call, so the previous choice need not be
// known and repeating a choice changes nothing. For Machine::Fork, forkLifter and selectFork get
// true and the other six get false. A new machine needs a line in both groups.
void YardworksPlayerManager::show(Machine m) {
  // Models first, then highlights, so exactly one of each stays visible.
  showRef(tractor, m == Machine::Tractor, *this, kName, "tractor");
  showRef(forkLifter, m == Machine::Fork, *this, kName, "forkLifter");
  showRef(excavator, m == Machine::Excavator, *this, kName, "excavator");
  showRef(truck, m == Machine::Truck, *this, kName, "truck");
  showRef(selecttractor, m == Machine::Tractor, *this, kName, "selecttractor");
  showRef(selectTruck, m == Machine::Truck, *this, kName, "selectTruck");
  showRef(selectExcavator, m == Machine::Excavator, *this, kName, "selectExcavator");
  showRef(selectFork, m == Machine::Fork, *this, kName, "selectFork");
}

// Runs only from onStart, after show() has picked the tractor, so the other three models are
// painted while hidden. Each part is paired with its field name, so the two must be kept in step.
void YardworksPlayerManager::paintMachines() {
  const PaintPart fork[] = {{forkObject, "forkObject"}, {forkObject2, "forkObject2"}, {forkObject3, "forkObject3"}};
  const PaintPart exc[] = {{excObject, "excObject"},   {excObject2, "excObject2"}, {excObject3, "excObject3"},
                           {excObject4, "excObject4"}, {excObject5, "excObject5"}, {excObject6, "excObject6"},
                           {excObject7, "excObject7"}, {excObject8, "excObject8"}, {excObject9, "excObject9"}};
  const PaintPart truck[] = {
      {truckObject, "truckObject"}, {truckObject2, "truckObject2"}, {truckObject3, "truckObject3"}};
  paint(*this, kName, fork, exc, truck);
}

}  // namespace yw
