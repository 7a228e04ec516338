#pragma once
// The operator-input step shared by the tracked machines (excavator and
// bulldozer). On-screen lever handlers (called by a mission manager once per
// frame while held), keys, gamepad and six hot keys all write one InputEvents
// record; every physics step the controller consumes it: joints at fixed
// rates within the rig's limits (per second: swing 30, arm 30, boom 18,
// bucket 45 degrees; 18 degrees of turn per unit of track difference), cab
// controls deflected, record cleared.
//
// A concrete controller names itself (for its log lines) and says whether its
// step aims the crane hook first.
#include <memory>

#include "engine/scene/component.h"
#include "game/machines/DriveParams.h"
#include "game/machines/Excavator.h"
#include "game/machines/InputEvents.h"
#include "game/machines/LeverAngles.h"

namespace yw {

class Image;

class MachineControllerBase : public Component {
 public:
  // Editor values.
  float maxSpeed = 3;
  float creepSpeed = 1;
  float initialAccel = 15;
  float deltaAccel = 0.5f;
  float maxAccel = 45;
  float deltaDirection = 2;
  bool enableRearCameras = false;
  bool useHook = false;
  GameObject* rigidBodyComponent = nullptr;

  std::unique_ptr<DriveParams> driveParams;
  InputEvents inputEvents;
  std::unique_ptr<Excavator> excavator;
  bool travel = false;
  Image* travelIndicator = nullptr;
  Image* operationIndicator = nullptr;

  LeverAngles rightOperationLeverAngles;
  LeverAngles leftOperationLeverAngles;
  LeverAngles rightTravelLeverAngles;
  LeverAngles leftTravelLeverAngles;

  // On-screen lever buttons; each acts in the next physics step only.
  void ArmUp() { inputEvents.boom(-1); }
  void ArmDown() { inputEvents.boom(+1); }
  void ElbowUp() { inputEvents.arm(+1); }
  void ElbowDown() { inputEvents.arm(-1); }
  void BucketUp() { inputEvents.bucket(+1); }
  void BucketDown() { inputEvents.bucket(-1); }
  void RotateLeft() { inputEvents.swing(-1); }
  void RotateRight() { inputEvents.swing(+1); }

  // True when creation found a rigid body and a complete model.
  bool ready() const { return ready_; }

  // Builds the rig over this object, the drive parameters from the body's
  // mass, lays out the rear cameras and sets the hook mode.
  void onCreate() override;
  void onFixedStep() override;

 protected:
  MachineControllerBase(const char* componentName, bool aimsHook)
      : componentName_(componentName), aimsHook_(aimsHook) {}

 private:
  void hotKeys();
  void keyboard();
  void gamepad();
  void applyInput(float dt);

  const char* componentName_;
  bool aimsHook_;
  bool ready_ = false;
  long long lastToggleFrame_ = -1;  // one release toggles once, however many steps the frame has
};

}  // namespace yw
