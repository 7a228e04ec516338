#pragma once
// The forklift's mission manager, on the forklift itself (the object with its
// Rigidbody and VehicleController). A forklift level is a chain of steps:
// a body trigger snaps the forklift into its pick-up pose, the forks rise
// into the load (ForkCollision calls a pick-up method below), the load is
// lifted high, a body trigger snaps into the drop pose, the forks lower onto
// the place trigger (an unload method), and the last load completes the
// mission or shows the stand from which the forklift is carried away.
//
//   Start-up ....... guidance of the pallet yard
//   Per frame ...... lifted high (carriage local y >= 1.8 with isSetCam):
//                    release, driving view, lift buttons hidden; the fork
//                    camera follows forkCameraPos; forks down (<= 0.05, no
//                    load): release; a load that left the forks without an
//                    unload gets its pick-up trigger back
//   Body triggers .. onTriggerEnter: the tags Pick, Pick2, Pick3, PickL71,
//                    PickL8, PickL9, Drop, Drop2, Place2, PlaceL71, DropL8,
//                    DropL10 and the names LifterOnTruck14, LifterOnTruck.
//                    The forks, a carried load and the wheels are parts of
//                    the forklift's body, so their contacts arrive here too.
//   Pick-ups ....... freeze; load onto the carriage (where the method has a
//                    load field); guidance; lift buttons; isSetCam
//   Unloads ........ release; load to its drop parent; guidance; stop the
//                    forks; driving controls; count (level11Count on levels
//                    14 and 15, countLvl16 on 19 to 21)
//
// Level numbers are "CurrentLevel" (0-based), read when a step runs. An empty
// reference logs one line naming the field and that step is skipped (per-frame
// steps report a field once). An unload whose load is not on the forks does
// every other step and logs one line naming the method and the load.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class ForkController;
class GameObject;
class Rigidbody;
class Transform;
class VehicleSceneManager;

class YardworksLifterManager : public Component {
 public:
  static constexpr float kLiftedHigh = 1.8f;   // carriage local y: the load is high
  static constexpr float kForksDown = 0.05f;   // carriage local y: the forks are on the ground
  static constexpr float kShelfForks = 1.35f;  // Pick3 on level 10, PickL8
  static constexpr float kDropForks = 1.75f;   // DropL8, DropL10
  static constexpr int kFreezeAll = 126;

  // ---- editor fields, in the scene editor's order
  GameObject* giftObject = nullptr;
  GameObject* giftObject2 = nullptr;
  GameObject* giftObject3 = nullptr;
  GameObject* pallet = nullptr;
  GameObject* liftArrow = nullptr;
  GameObject* ControlUI = nullptr;
  GameObject* directionArrow1 = nullptr;
  GameObject* directionArrow2 = nullptr;
  GameObject* mainCamera = nullptr;  // not read
  GameObject* liftCamera = nullptr;  // not read
  GameObject* forkCamera = nullptr;
  GameObject* forkCameraPos = nullptr;
  GameObject* directionPiece1 = nullptr;
  GameObject* directionPiece2 = nullptr;  // not read
  GameObject* directionPieceLvl7One = nullptr;
  GameObject* directionPieceLvl7Two = nullptr;
  GameObject* directionPieceLvl7Three = nullptr;
  GameObject* placeObject = nullptr;
  GameObject* placeObject2 = nullptr;
  GameObject* placeObject3 = nullptr;
  GameObject* placeObject4 = nullptr;
  GameObject* placeObject2Direction = nullptr;
  GameObject* placeObject3Direction = nullptr;
  GameObject* forkLiftHandles = nullptr;
  GameObject* tutorialIndicator = nullptr;
  GameObject* giftObjectLvl7 = nullptr;
  GameObject* giftObjectLvl72 = nullptr;
  Transform* truck = nullptr;
  bool setControlButton = false;
  ForkController* fork_Instance = nullptr;
  VehicleSceneManager* sceneManager = nullptr;
  GameObject* forkObjectOne = nullptr;
  GameObject* forkObjectTwo = nullptr;
  GameObject* forkObjectL71 = nullptr;
  GameObject* forkObjectL7 = nullptr;
  Transform* levl4Object = nullptr;
  Transform* levl7Object = nullptr;
  Transform* levl8Object = nullptr;
  Transform* levl10Object = nullptr;
  Transform* levl12Object = nullptr;
  Transform* levl13Object = nullptr;
  Transform* levl15Object = nullptr;
  Transform* levl17Object = nullptr;
  Transform* levl18Object = nullptr;  // not read
  Transform* levl19Object = nullptr;
  bool isSetCam = false;
  Transform* handTut = nullptr;
  GameObject* Handtutorial_down = nullptr;
  GameObject* handtutorial_up = nullptr;
  GameObject* raceButton = nullptr;
  bool justForRace = false;
  GameObject* stopPos = nullptr;
  GameObject* directionL81 = nullptr;
  GameObject* directionL82 = nullptr;
  GameObject* directionL83 = nullptr;
  GameObject* directionL84 = nullptr;
  GameObject* gravelSack = nullptr;
  GameObject* gravelSack2 = nullptr;
  GameObject* forkObjectL8 = nullptr;
  GameObject* directionL10 = nullptr;
  GameObject* directionL101 = nullptr;
  GameObject* directionL102 = nullptr;
  GameObject* directionL103 = nullptr;
  GameObject* directionL104 = nullptr;
  GameObject* directionL105 = nullptr;  // not read
  GameObject* placeObjLvl101 = nullptr;
  GameObject* placeObjLvl102 = nullptr;
  GameObject* placeObjLvl103 = nullptr;  // not read
  GameObject* placeObject10 = nullptr;
  GameObject* gravelSack101 = nullptr;
  GameObject* mainFork = nullptr;
  GameObject* directionL111 = nullptr;
  GameObject* directionL112 = nullptr;
  GameObject* directionL113 = nullptr;
  GameObject* placeObjLvl111 = nullptr;
  GameObject* placeObjLvl112 = nullptr;
  GameObject* placeObjLvl113 = nullptr;
  GameObject* directionL131 = nullptr;
  GameObject* directionL132 = nullptr;
  GameObject* directionL133 = nullptr;
  GameObject* directionL134 = nullptr;
  GameObject* placeObjLvl131 = nullptr;
  GameObject* placeObjLvl132 = nullptr;
  GameObject* placeObjLvl133 = nullptr;
  GameObject* placeObjLvl134 = nullptr;
  GameObject* lifterStandL14 = nullptr;
  GameObject* directionL14 = nullptr;
  GameObject* arrow14 = nullptr;
  GameObject* pickStand15 = nullptr;
  GameObject* pickStand152 = nullptr;
  GameObject* dropStand15 = nullptr;
  GameObject* dropStand152 = nullptr;
  GameObject* lifterOnTruck = nullptr;
  GameObject* pickStand16 = nullptr;
  GameObject* pickStand162 = nullptr;
  GameObject* dropStand16 = nullptr;
  GameObject* dropStand162 = nullptr;
  GameObject* lifterStandL16 = nullptr;
  GameObject* newDirection = nullptr;
  GameObject* pickStand18 = nullptr;
  GameObject* pickStand182 = nullptr;
  GameObject* pickStand183 = nullptr;
  GameObject* dropStand18 = nullptr;
  GameObject* dropStand182 = nullptr;
  GameObject* dropStand183 = nullptr;
  GameObject* lifterStandL18 = nullptr;
  GameObject* newDirection18 = nullptr;
  GameObject* pickStand19 = nullptr;
  GameObject* pickStand192 = nullptr;
  GameObject* pickStand193 = nullptr;
  GameObject* dropStand19 = nullptr;
  GameObject* dropStand192 = nullptr;
  GameObject* dropStand193 = nullptr;
  GameObject* lifterStandL19 = nullptr;
  GameObject* newDirection19 = nullptr;

  // Grows the accelerator button from 1.2 to 1.7 (local scale y), once.
  void SetRaceButton();

  // Hides every active object tagged `tag` (the tag index; no scene scan).
  static void hideTagged(std::string_view tag);

  // ForkCollision put `load` onto the forks through the contact with
  // `trigger` (its pick-up trigger). Should the load leave the forks without
  // being set down, the trigger is shown again so that the load can be
  // picked up where it lies.
  void carrying(GameObject* load, GameObject* trigger);

  // ---- pick-ups: the pallet yard, stacking, gravel sacks from the shelf
  void ForkColFuncLvlThree();
  void ForkColFuncLvlThree2();
  void ForkColFuncPickUp3();
  void ForkColFuncPickUpL71();
  void ForkColFunc();
  void ForkColFunc2();
  void ForkColFuncL10();
  // ---- pick-ups of the routed sack and pallet levels
  void ForkColFuncLvl10PickUp();
  void ForkColFuncLvl10PickUp2();
  void ForkColFuncLvl10PickUp3();
  void ForkColFuncLvl11PickUp1();
  void ForkColFuncLvl11PickUp2();
  void ForkColFuncLvl11PickUp3();
  void ForkColFuncLvl12PickUp1();
  void ForkColFuncLvl12PickUp2();
  void ForkColFuncLvl12PickUp3();
  void ForkColFuncLvl12PickUp4();
  void ForkColFuncLvl13PickUp1();
  void ForkColFuncLvl13PickUp2();
  void ForkColFuncLvl13PickUp3();
  void ForkColFuncLvl13PickUp4();
  void ForkColFuncLvl15PickUp();
  void ForkColFuncLvl15PickUp2();
  void ForkColFuncLvl16PickUp();
  void ForkColFuncLvl16PickUp2();
  void ForkColFuncLvl18PickUp();
  void ForkColFuncLvl18PickUp2();
  void ForkColFuncLvl18PickUp3();
  void ForkColFuncLvl19PickUp();
  void ForkColFuncLvl19PickUp2();
  void ForkColFuncLvl19PickUp3();
  // ---- places of the pallet yard
  void ForkColFuncLevl4();
  void ForkColFuncLevl42();
  // ---- unloads
  void ForkUnloadFunc();
  void ForkUnloadFunc2();
  void ForkUnloadFuncL10();
  void ForkUnloadFuncL101();
  void ForkUnloadFuncL102();
  void ForkUnloadFuncL111();
  void ForkUnloadFuncL112();
  void ForkUnloadFuncL113();
  void ForkUnloadFuncL131();
  void ForkUnloadFuncL132();
  void ForkUnloadFuncL133();
  void ForkUnloadFuncL134();
  void ForkUnloadFuncL15();
  void ForkUnloadFuncL152();
  void ForkUnloadFuncL16();
  void ForkUnloadFuncL162();
  void ForkUnloadFuncL18();
  void ForkUnloadFuncL182();
  void ForkUnloadFuncL183();
  void ForkUnloadFuncL19();
  void ForkUnloadFuncL192();
  void ForkUnloadFuncL193();

  // ---- read-outs for tests and tools
  int loadsSetDown1415() const { return level11Count; }
  int loadsSetDown1921() const { return countLvl16; }
  bool lifterStandReached() const { return lifterStand; }

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(Collider& other) override;

  // An object field and its name, for the log lines.
  struct Ref {
    GameObject* obj;
    const char* name;
  };
  struct Parent {
    Transform* t;
    const char* name;
  };
  // What a pick-up or unload does with the driving controls and lift buttons.
  enum class PickUi { Unchanged, Handles, HandlesOnly };
  enum class UnloadUi { Unchanged, Driving, ControlDriving, ControlNoHandlesDriving };

 private:
  // The load of an unload: a field, or a name looked up among mainFork's children.
  struct Load {
    GameObject* field = nullptr;
    const char* fieldName = nullptr;
    const char* name = nullptr;      // looked up when set
    const char* fallback = nullptr;  // looked up when `name` is absent
  };

  GameObject* GetChildWithName(GameObject* obj, std::string_view name) const;

  void pickUp(const char* method, Ref load, std::initializer_list<Ref> hide, std::initializer_list<Ref> show,
              PickUi ui, bool holdsLoad);
  void unload(const char* method, const Load& load, Parent to, std::initializer_list<Ref> hide,
              std::initializer_list<Ref> show, bool clearsButton, UnloadUi ui);
  // Adds one to `counter`; true (and the counter back at 0) when it reaches `of`.
  static bool countTo(int& counter, int of);
  void countLevel11(int of);

  // Body triggers.
  void onLifterOnTruck14();
  void onPick3(int level);
  void onDrop(GameObject& trigger);

  // The small words of the steps.
  int level() const;
  void show(GameObject* obj, bool on, const char* field);
  void show(std::initializer_list<Ref> objs, bool on);
  void freeze(bool on);
  void handbrake();
  void snap(float x, float z, float ex, float ey, float ez);
  void snapTo(const Transform& t);
  void forksTo(float y);
  void stopForks();
  void forkView();
  void nextView();
  void drivingView();
  void putDown(GameObject* load, const char* loadName, Parent to);
  void disableBoxColliders(GameObject* root, const char* field);
  void complete();

  // Per-frame steps report an empty reference once.
  bool present(const void* p, unsigned bit, const char* field);
  void quiet(GameObject* obj, bool on, unsigned bit, const char* field);
  void watchCarried();

  struct Carried {
    WeakRef<GameObject> load;
    WeakRef<GameObject> trigger;
  };
  std::vector<Carried> carried_;

  Rigidbody* body_ = nullptr;
  bool lifterStand = false;
  int forkCounterLvl8 = 0;
  bool detectOnce = false;
  int level11Count = 0;
  int countLvl16 = 0;
  unsigned reported_ = 0;
  int startLevel_ = 0;  // the per-frame check reads no store
};

}  // namespace yw
