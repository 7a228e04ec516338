#pragma once
// The showroom: one machine on show at a time (tractor, forklift, excavator,
// truck) with its button highlighted, each wearing the paint its stored key
// chooses ("ForkMat", "ExcavatorMat", "TruckMat": 0, 1, 2 pick the first,
// second, third material; any other value leaves the model's own paint). The
// choice of machine is only shown, never stored. Play goes on to the intro
// scene, Back to the menu.
//
// Every screen opening starts on the tractor. A reference the scene left
// empty is logged with its field name and that step skipped.
#include <memory>

#include "engine/scene/component.h"
#include "game/missions/MachinePaint.h"

namespace yw {

class GameObject;
class Material;

class YardworksPlayerManager : public Component, public MachinePaints {
 public:
  static YardworksPlayerManager* instance;  // set at start, cleared when destroyed

  // Scene values (set where the scene is built). The four models on show.
  GameObject* forkLifter = nullptr;
  GameObject* excavator = nullptr;
  GameObject* truck = nullptr;
  GameObject* tractor = nullptr;
  // Painted parts, each with a MeshRenderer.
  GameObject* forkObject = nullptr;
  GameObject* forkObject2 = nullptr;
  GameObject* forkObject3 = nullptr;
  GameObject* excObject = nullptr;
  GameObject* excObject2 = nullptr;
  GameObject* excObject3 = nullptr;
  GameObject* excObject4 = nullptr;
  GameObject* excObject5 = nullptr;
  GameObject* excObject6 = nullptr;
  GameObject* excObject7 = nullptr;
  GameObject* excObject8 = nullptr;
  GameObject* excObject9 = nullptr;
  // Paints 0, 1, 2 of each machine: forkMat1..truckMat3 (MachinePaints).
  GameObject* truckObject = nullptr;
  GameObject* truckObject2 = nullptr;
  GameObject* truckObject3 = nullptr;
  // Highlights of the chosen machine's button.
  GameObject* selectFork = nullptr;
  GameObject* selectExcavator = nullptr;
  GameObject* selectTruck = nullptr;
  GameObject* selecttractor = nullptr;

  // Button handlers.
  void TractorBtn();
  void ForkBtn();
  void ExcavatBtn();
  void TruckBtn();
  void PlayBtn();
  void BackBtn();

  void onStart() override;
  void onDestroy() override;

 private:
  enum class Machine { Tractor, Fork, Excavator, Truck };
  void show(Machine m);
  void paintMachines();
};

}  // namespace yw
