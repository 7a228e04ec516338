#pragma once
// The bucket's scoop and dump cycle, on the bucket's load trigger. A scoop
// starts when the cutting-edge trigger (CollisionDetect) touches the pile
// (tagged "Parcel") and completes when the pile leaves this trigger: one pile
// part disappears and the bucket shows its load. Entering the truck bed
// (tagged "DropBox") pours the load out as a scrolling stream with the camera
// looking into the bed; the third load completes the excavator mission.
//
//   idle -> scoop begun (hasPicked) -> loaded (pickEase)
//        -> dumping (hasDrop, dropEase) -> idle when the next scoop completes
//
// Which pile parts and which material (gravel or sand) depend on the stored
// excavator levels, read when each event happens; the small heap a dump
// leaves (automatic level 4, manual level 1) by the played mode's key only.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace yw {

class MeshRenderer;

class PickUP : public Component {
 public:
  PickUP();

  // Scene values (set where the scene is built), in the scene's order.
  GameObject* myParcel = nullptr;  // not read
  GameObject* pickedSand = nullptr;
  GameObject* sandDropping = nullptr;
  GameObject* pickedGravel = nullptr;
  GameObject* gravelDropping = nullptr;
  GameObject* dropArrow = nullptr;
  Transform* wheelCamera = nullptr;
  Vec3 wheelCameraInitPos{0, 0, 0};
  Transform* wheelCameraNewPos = nullptr;  // "WheelCamNewPos" when the scene has one
  GameObject* truckSand = nullptr;
  GameObject* truckStones = nullptr;

  bool hasPicked = false;
  bool hasDrop = false;
  bool dropEase = false;
  bool pickEase = false;

  // Pile parts: default levels, automatic 4 (2) and 6 (7), manual 1 (3), 2 (4), 5 (5), 8 (6).
  GameObject *bigObject = nullptr, *mediumObject = nullptr, *smallObject = nullptr;
  GameObject *bigObject2 = nullptr, *mediumObject2 = nullptr, *smallObject2 = nullptr;
  GameObject *bigObject7 = nullptr, *mediumObject7 = nullptr, *smallObject7 = nullptr;
  GameObject *bigObject3 = nullptr, *mediumObject3 = nullptr, *smallObject3 = nullptr;
  GameObject *bigObject4 = nullptr, *mediumObject4 = nullptr, *smallObject4 = nullptr;
  GameObject *bigObject5 = nullptr, *mediumObject5 = nullptr, *smallObject5 = nullptr;
  GameObject *bigObject6 = nullptr, *mediumObject6 = nullptr, *smallObject6 = nullptr;

  Vec2 offset{0, 0};
  float speed = 0.5f;
  int counter = 0;      // scoops completed
  int pickCounter = 0;  // progress of the current scoop
  GameObject* smallSand = nullptr;

  void onCreate() override;
  void onUpdate() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // Delayed calls, by name.
  void DroppingSand();
  void StopDropping();
  // Hands control to the next machine; for scene events.
  void CallNextControl();

  // Gravel levels: manual 2 and 5.
  static bool gravelLevel();

 private:
  bool hidePilePart();
  void dumpBegins(GameObject& dropBox);
  void spawnSmallSand(GameObject* original, GameObject& dropBox);
  void scroll(GameObject* o);

  bool pourGravel_ = false;  // the pouring texture's own gravel test, taken when a dump starts
};

}  // namespace yw
