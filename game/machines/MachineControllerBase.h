#pragma once
// The operator-input step shared by the tracked machines (excavator and
// bulldozer). On-screen lever handlers (called from their button's onHeld,
// once per frame while held), keys, gamepad and six hot keys all write one
// InputEvents record; every physics step the controller consumes it: joints at fixed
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
  // Scene values (set where the scene is built).
  float maxSpeed = 3;
  float creepSpeed = 1;
  float initialAccel = 15;
  float deltaAccel = 0.5f;
  float maxAccel = 45;
  float deltaDirection = 2;
  bool enableRearCameras = false;
  bool useHook = false;
  GameObject* rigidBodyComponent = nullptr;
  // Given to the hulls and track boxes the rig adds.
  PhysicsMaterial partsMaterial;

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

  // On-screen lever buttons, called from the button's onHeld (once per frame
  // while held). A call acts in
  // every physics step of the frame that follows it (once per step, however
  // many calls came in), so a held button moves a joint as fast as its key at
  // any frame rate. Keys and gamepad win over a button on the same channel.
  void ArmUp() { press(&InputEvents::boom, -1); }
  void ArmDown() { press(&InputEvents::boom, +1); }
  void ElbowUp() { press(&InputEvents::arm, +1); }
  void ElbowDown() { press(&InputEvents::arm, -1); }
  void BucketUp() { press(&InputEvents::bucket, +1); }
  void BucketDown() { press(&InputEvents::bucket, -1); }
  void RotateLeft() { press(&InputEvents::swing, -1); }
  void RotateRight() { press(&InputEvents::swing, +1); }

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
  void press(void (InputEvents::*write)(float), float value);
  void takeButtons();
  void hotKeys();
  void keyboard();
  void gamepad();
  void applyInput(float dt);

  const char* componentName_;
  bool aimsHook_;
  bool ready_ = false;
  long long lastToggleFrame_ = -1;  // one release toggles once, however many steps the frame has
  InputEvents buttons_;              // the lever buttons pressed since the last frame's steps
  bool buttonsFresh_ = false;        // pressed since a step last took them
  long long buttonsFrame_ = -1;      // the frame whose steps take them
};

}  // namespace yw
