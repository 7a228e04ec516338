#pragma once
// The excavator missions' manager of the mission scene: one per scene, on the
// excavator group's manager object ("GameMode" 1).
//
//   Start-up ....... common part (tutorial key, level objects hidden, control
//                    highlight, panels, chase camera, lever handles), then
//                    the row of the stored level: manual M0..M9 ("ManualMode"
//                    1, "ManualLevel") or automatic A0..A9 ("ExcavatorLevel")
//   Levers ......... 16 handlers (pressed, released); a held lever calls the
//                    excavator's operation once a frame; releases walk the
//                    lever tutorial while "TutorialSet" is 0
//   Hand-overs ..... SetControlLevel15 (excavator loaded, low-loader driven),
//                    SetControlLevel20 (dump truck emptied, excavator driven)
//   Mission end .... MissionComplete (once per scene: keys raised, orbit
//                    camera, the panel 10 s of scaled time later with time
//                    stopped), MissionFail
//   Dump truck ..... UnloadButton and its tipping routine
//
// It is the excavator side of MissionHost: `exInstance` and
// MissionHost::Excavator::current point at it from its start until it is
// destroyed, and while it runs a frozen machine is released by gas (see
// FrozenTruckRule). A scene reference left empty logs one line naming the
// field, and that step is skipped.
//
// Key rules that would let a key left by the other control mode take a level
// over are applied in their own mode only: the unloading routine's hand-back
// in manual level 9 and its sand/stones choice, and the handles hidden for
// the automatic level 1 tutorial.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/explorable.h"
#include "engine/scene/routine.h"
#include "game/core/MissionHost.h"
#include "game/missions/FrozenTruckRule.h"

namespace yw {

class AudioClip;
class AudioSource;
class ChaseCamera;
class DumpTruckPlace;
class ExcavatorController;
class GameObject;
class Text;
class Transform;
class VehicleSceneManager;
class YardworksExcavatorPlace;

class YardworksExcavatorManager : public Component, public MissionHost::Excavator, public Explorable {
 public:
  YardworksExcavatorManager();

  static YardworksExcavatorManager* exInstance;

  static constexpr float kCompletionDelay = 10.0f;  // scaled seconds from MissionComplete to the panel
  static constexpr float kSetCamDelay = 0.5f;       // scaled seconds to the vehicle-mounted view
  static constexpr float kUnloadTime = 2.4f;        // seconds the door and the body each take to turn
  static constexpr float kUnloadPause = 0.3f;       // between door and body
  static constexpr float kUnloadSettle = 3.0f;      // from the tipped load to the routine's end

  // ---- editor fields. Inherited from MissionHost::Excavator: truckPlaced,
  // dumpUI, nowSetTruckTile.
  ExcavatorController* excavat_Instance = nullptr;
  YardworksExcavatorPlace* excavat_Place = nullptr;
  DumpTruckPlace* dump_Place = nullptr;
  GameObject* excavator = nullptr;  // Rigidbody, BoxCollider and VehicleController on its root
  GameObject* excavatorDuplicate = nullptr;
  GameObject* excavatorWheelCols = nullptr;
  GameObject* dumpTruck = nullptr;
  GameObject* bigTruck = nullptr;  // the low-loader
  Transform* bigTruckBackRail = nullptr;
  GameObject* bigTruckRailing1 = nullptr;
  GameObject* bigTruckRailing2 = nullptr;
  Transform* wheelCamEx = nullptr;
  GameObject* excavatorBucket = nullptr;
  GameObject* excavatorBucketCols = nullptr;
  GameObject* dumpTruckSand = nullptr;
  GameObject* dumpTruckStones = nullptr;
  GameObject* dumpTruckGravel = nullptr;
  GameObject* dumpTruckBase = nullptr;
  GameObject* dumpTruckLocal = nullptr;  // its direct children "Door" and "BackBody" tip
  GameObject* dumpTruckUnload = nullptr;
  GameObject* dumpTruckUnloadStone = nullptr;
  ChaseCamera* cam_Main = nullptr;  // an OrbitCamera on its object takes over at completion
  std::vector<GameObject*> levels;       // 0..9 automatic, 10..19 manual
  std::vector<Transform*> levelPosEx;    // same indexing, one more for manual level 10
  std::vector<Transform*> levelPosDT;
  Transform* truckDTPosCustom = nullptr;     // manual 5: the dump truck's position
  Transform* truckDTPosCustom2 = nullptr;    // manual 8 and 9: the low-loader
  Transform* truckPosCustomLvl17 = nullptr;  // manual 7: the low-loader
  GameObject* missionCompletePanel = nullptr;
  GameObject* missionFailPanel = nullptr;
  GameObject* excavatorUI = nullptr;  // the lever panel
  GameObject* controlUI = nullptr;    // the driving controls
  Transform* handTut = nullptr;       // the tutorial hand, in excavatorUI's space
  Text* lvlText = nullptr;
  GameObject* lvlTextBG = nullptr;
  GameObject* boomHandle = nullptr;
  GameObject* armHandle = nullptr;
  GameObject* bucketHandle = nullptr;
  GameObject* swingHandle = nullptr;
  std::shared_ptr<AudioClip> excavatorArm;
  AudioSource* mainListner = nullptr;
  GameObject* tiltSelector = nullptr;
  GameObject* steerSelector = nullptr;
  GameObject* touchSelector = nullptr;
  VehicleSceneManager* sceneManager = nullptr;

  // ---- MissionHost::Excavator
  void MissionComplete() override;
  void MissionFail() override;
  void SetControlLevel15() override;

  void SetControlLevel20();
  void SetCam();
  void DelayInComplete();
  void UnloadButton();

  // ---- lever buttons. Pressed and released: the lever sound and the
  // tutorial's steps. While held (the button's onHeld, once per frame):
  // leverHeld with the controller handler the button moves.
  void ArmUp();
  void ArmUpStop();
  void ArmDown();
  void ArmDownStop();
  void ElbowUp();
  void ElbowUpStop();
  void ElbowDown();
  void ElbowDownStop();
  void BucketUp();
  void BucketUpStop();
  void BucketDown();
  void BucketDownStop();
  void RotateLeft();
  void RotateLeftStop();
  void RotateRight();
  void RotateRightStop();
  void leverHeld(void (ExcavatorController::*move)());

  // ---- read-outs for tests and tools
  bool completing() const { return isCompleted; }
  bool unloading() const { return justForUnload; }
  int tutorialSteps() const { return tutCount; }

  void onStart() override;
  void onDestroy() override;
  // The level state and flags, for the developer explorer.
  void explore(FieldSink& fields) override;

 private:
  Routine TruckUnloading(float time);

  void manualRow(int level);
  void automaticRow(int level);
  void tutorialHand();
  void parked(GameObject* obj, const char* field);
  void lowLoaderParked(bool frozenToo);
  void boxCollider(bool on);
  void lowLoaderAt(Transform* marker, const char* field);

  // The words of the set-up, each logging an empty reference.
  void show(GameObject* obj, bool on, const char* field);
  void camera(float distance, float height, float pitch);
  void toMarker(GameObject* obj, const char* field, const std::vector<Transform*>& markers, int index,
                const char* markersField);
  void drive(GameObject* obj, bool on, const char* field);
  void kinematic(GameObject* obj, bool on, const char* field);
  void frozen(GameObject* obj, bool on, const char* field);
  void rails(bool on);
  void ramp(float x);
  void hand(Vec2 at);
  void handles(bool boom, bool arm, bool bucket, bool swing);
  void leverSound(bool on);
  void leverDown(bool sound);
  bool tutorialRunning() const;
  bool tutorialLevel() const;

  int tutCount = 0;
  bool justForUnload = false;
  bool isCompleted = false;
  std::optional<FrozenTruckRule> frozenTrucks_;
};

}  // namespace yw
