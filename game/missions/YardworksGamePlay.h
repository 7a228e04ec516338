#pragma once
// The construction-site mission manager of the mission scene: one per scene,
// on the construction group's manager object.
//
//   Start-up ....... reads "CurrentLevel" and sets the level up: level object,
//                    which machine stands where, which one is driven, chase
//                    camera, level timer. A level with no set-up (23, negative,
//                    above 26) leaves every level object hidden.
//   Machines ....... ChangeControl, SwitchControl, SetControlLevel14
//   Per frame ...... the arrow turns toward the "TruckPlace"; held bulldozer
//                    buttons drive the bulldozer once a frame
//   Mission end .... MissionComplete (once per scene: "CurrentLevel" + 1 at
//                    once, the panel 4 s of scaled time later with time
//                    stopped and sound muted), MissionFail
//   Panel buttons .. Next, Restart, ResetLevel, Reset, SetCamback
//   Dump truck ..... UnloadButton and its tipping routine
//   Forwarded ...... lift buttons (fork controller), bulldozer buttons
//
// It is the construction side of MissionHost: `gm_Instance` and
// MissionHost::Construction::current point at it from its start until it is
// destroyed, and while it runs a frozen truck is released by gas (see
// FrozenTruckRule). A scene reference left empty logs one line naming the
// field, and that step is skipped.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/explorable.h"
#include "engine/scene/routine.h"
#include "game/core/MissionHost.h"
#include "game/missions/FrozenTruckRule.h"

namespace yw {

class BulldozerControl;
class ForkController;
class GameObject;
class InGameUIManager;
class LevelTimer;
class Text;
class Transform;
class VehicleSceneManager;

class YardworksGamePlay : public Component, public MissionHost::Construction, public Explorable {
 public:
  YardworksGamePlay();

  static YardworksGamePlay* gm_Instance;

  static constexpr float kCompletionDelay = 4.0f;  // scaled seconds from MissionComplete to the panel
  static constexpr float kUnloadTime = 2.4f;       // seconds the door and the body each take to turn

  // ---- editor fields. Inherited from MissionHost::Construction: forkCam,
  // cam_Main, objectiveHolder, missionFail, currentLevelTime, setConstraints.
  GameObject* Tractor = nullptr;
  GameObject* Trolly = nullptr;
  GameObject* Sacks = nullptr;
  GameObject* Trolly_Sacks = nullptr;
  GameObject* excavator = nullptr;
  GameObject* forkLifter = nullptr;
  GameObject* forkLifterWheelCols = nullptr;
  GameObject* flatTruck = nullptr;
  GameObject* flatTruckRailingLeft = nullptr;
  GameObject* flatTruckRailingRight = nullptr;
  Transform* flatTruckBackLid = nullptr;
  GameObject* forkLiftObjects = nullptr;
  GameObject* excavatorObjects = nullptr;
  GameObject* forkLiftDuplicate = nullptr;
  GameObject* forkLifterUI = nullptr;
  GameObject* excavatorUI = nullptr;
  GameObject* excavatorLevers = nullptr;
  ForkController* fork_Instance = nullptr;
  BulldozerControl* bulldozer_Instance = nullptr;
  GameObject* dumpTruckLocal = nullptr;
  GameObject* dumpTruck = nullptr;
  GameObject* dumpTruckLoad = nullptr;
  GameObject* dumpTruckObjects = nullptr;
  GameObject* dumpTruckUI = nullptr;
  GameObject* dumpTruckUnload = nullptr;
  GameObject* sackOne = nullptr;
  GameObject* sackTwo = nullptr;
  bool truckPlaced = false;
  VehicleSceneManager* cameraObj = nullptr;
  GameObject* missionComplete = nullptr;
  GameObject* gravelSacks = nullptr;
  GameObject* gravelSacks16 = nullptr;
  Text* levelObjective = nullptr;
  GameObject* tutorialHolder = nullptr;
  Text* liftControlText = nullptr;
  InGameUIManager* soundSource = nullptr;
  std::vector<GameObject*> levels;               // by "CurrentLevel"
  std::vector<Transform*> levelPositionsTruck;   // truck (3..22) or tractor (0..2) start markers
  std::vector<Transform*> levelPositionsLifter;  // forklift start markers (4..22)
  LevelTimer* levelTimeInstance = nullptr;
  Text* currentLevelTxtComplete = nullptr;
  Text* currentLevelTxtFail = nullptr;
  GameObject* levelTimeTxt = nullptr;
  GameObject* pauseBtn = nullptr;
  GameObject* stopperTrucklvl14 = nullptr;
  Transform* arrow = nullptr;

  // ---- MissionHost::Construction
  void ChangeControl() override;
  void SetControlLevel14() override;
  void MissionComplete() override;
  void MissionFail() override;

  // ---- buttons
  void SwitchControl();
  void SetCamback();
  void Reset();
  void Next();
  void Restart();
  void ResetLevel();
  void UnloadButton();
  void LiftUp();
  void LiftUpStop();
  void LiftDown();
  void LiftDownStop();
  // The bulldozer's lever buttons, called from their onHeld (once per frame
  // while held), as the excavator's are.
  void ArmUpBD();
  void ArmDownBD();
  void BucketUpBD();
  void BucketDownBD();

  // ---- read-outs for tests and tools
  bool completing() const { return isCompleted; }
  bool unloading() const { return justForUnload; }
  int switchStep() const { return countToChange; }

  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
  // The level state and flags, for the developer explorer.
  void explore(FieldSink& fields) override;

 private:
  void MissionCompleteWait();
  Routine TruckUnloading(float time);
  void bulldozerLever(void (BulldozerControl::*move)());

  // Start-up.
  void runLevel(int level);
  void level0to2(int level);
  void level24();
  void level25();
  void level26();

  // The words of the level set-up, each logging an empty reference.
  void show(GameObject* obj, bool on, const char* field);
  void camera(float distance, float height, float pitch);
  void timer(int seconds);
  void showLevelObject(int level);
  void toMarker(GameObject* obj, const std::vector<Transform*>& markers, int level, const char* field,
                const char* markersField);
  void drive(GameObject* obj, bool on, const char* field);
  void kinematic(GameObject* obj, bool on, const char* field);
  void frozen(GameObject* obj, bool on, const char* field);
  void rails(bool on);
  void lid(float x);
  void listen(bool on);
  void ontoTruck(GameObject* obj, const char* field);
  void mainCamera(bool on);
  void setText(Text* text, const std::string& value, const char* field);
  void clickSound();
  bool placeAt(GameObject* obj, const char* field, GameObject* from, const char* fromField);

  int countToChange = 0;
  bool bulldozerMissingReported_ = false;
  Vec3 forkLifterPos{0, 0, 0};
  bool isCompleted = false;
  bool justForUnload = false;
  std::optional<FrozenTruckRule> frozenTrucks_;
};

}  // namespace yw
