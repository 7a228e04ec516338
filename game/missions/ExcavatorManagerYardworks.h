#pragma once
// On an object of the mission scene outside both groups: when it starts it
// paints the machines with the stored paints ("ForkMat" on the six forklift
// parts, "ExcavatorMat" on the eighteen excavator parts, "TruckMat" on the
// three truck parts; 0, 1, 2 pick the first, second, third material, any
// other value keeps the scene's), then switches on one group by "GameMode":
// 0 the construction site (its manager, controls and levels shown, the
// excavator group's hidden), 1 the excavator group (its manager and levels
// shown, the construction group hidden, `excavatControl` left as authored).
// Other values switch nothing.
#include <memory>

#include "engine/scene/component.h"
#include "game/missions/MachinePaint.h"

namespace yw {

class GameObject;
class Material;

class ExcavatorManagerYardworks : public Component, public MachinePaints {
 public:
  // ---- editor fields, each painted part with a MeshRenderer
  GameObject* forkLifterObj = nullptr;
  GameObject* forkLifterObj1 = nullptr;
  GameObject* forkLifterObj2 = nullptr;
  GameObject* forkLifterObjDummy = nullptr;
  GameObject* forkLifterObjDummy1 = nullptr;
  GameObject* forkLifterObjDummy2 = nullptr;
  GameObject* excObject = nullptr;
  GameObject* excObject2 = nullptr;
  GameObject* excObject3 = nullptr;
  GameObject* excObject4 = nullptr;
  GameObject* excObject5 = nullptr;
  GameObject* excObject6 = nullptr;
  GameObject* excObject7 = nullptr;
  GameObject* excObject8 = nullptr;
  GameObject* excObject9 = nullptr;
  GameObject* excObjectDummy = nullptr;
  GameObject* excObjectDummy2 = nullptr;
  GameObject* excObjectDummy3 = nullptr;
  GameObject* excObjectDummy4 = nullptr;
  GameObject* excObjectDummy5 = nullptr;
  GameObject* excObjectDummy6 = nullptr;
  GameObject* excObjectDummy7 = nullptr;
  GameObject* excObjectDummy8 = nullptr;
  GameObject* excObjectDummy9 = nullptr;
  GameObject* truckObject = nullptr;
  GameObject* truckObject2 = nullptr;
  GameObject* truckObject3 = nullptr;
  // The two groups.
  GameObject* forkGameManager = nullptr;
  GameObject* forkControl = nullptr;
  GameObject* forkLevels = nullptr;
  GameObject* excavatGameManager = nullptr;
  GameObject* excavatControl = nullptr;
  GameObject* excavatLevels = nullptr;

  void onStart() override;

 private:
  void show(GameObject* obj, bool on, const char* field);
};

}  // namespace yw
