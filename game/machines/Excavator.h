#pragma once
// The rig of a tracked digging machine over its model's scene hierarchy. A
// plain object owned by a machine controller (which passes its own object as
// the model root); the scene owns every object the rig refers to.
//
//   construction      binds the model by fixed child paths, records the rest
//                     rotations, adds colliders and mirror components
//   joint angles      swing, boom, arm, bucket: read and write within limits;
//                     a write outside the limits is ignored (the bulldozer's
//                     blade clamps instead) and re-poses nothing
//   posing            hydraulic cylinders and bucket linkage follow each
//                     accepted write; cab controls turn by a deflection
//   travel            Move: turning on the tracks, one steer-to-target step
//   reach             IK, and the routines Reset and MoveToTarget, which the
//                     owning component starts; they take turns through the
//                     cooperative flag coroutineIsRunning
//
// A model with a missing child is reported once at construction with one line
// naming every missing path; such a rig then does nothing on any call.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "game/machines/DriveParams.h"
#include "game/machines/Geometry.h"
#include "game/machines/IkPosture.h"
#include "game/machines/LeverAngles.h"

namespace yw {

class Camera;
class MeshCollider;

// The steer-to-target step refuses to run on a machine that has tipped over.
struct TipOverError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Excavator {
 public:
  static constexpr const char* excavatorForwardPath = "Armature";
  static constexpr const char* swingAxisPath = "Armature/TurnAxis";
  static constexpr const char* boomAxisPath = "Armature/TurnAxis/Bone.001/BoomAxis";
  static constexpr const char* armAxisPath = "Armature/TurnAxis/Bone.001/BoomAxis/Bone.003/ArmAxis";
  static constexpr const char* bucketAxisPath =
      "Armature/TurnAxis/Bone.001/BoomAxis/Bone.003/ArmAxis/ArmAxis.002/ArmAxis.003/BucketAxis";
  static constexpr const char* armLinkageAxisPath =
      "Armature/TurnAxis/Bone.001/BoomAxis/Bone.003/ArmAxis/ArmAxis.002/ArmLinkageAxis";
  static constexpr const char* bucketLinkageAxisPath =
      "Armature/TurnAxis/Bone.001/BoomAxis/Bone.003/ArmAxis/ArmAxis.002/ArmAxis.003/BucketAxis/"
      "ArmAxis.005/BucketLinkageAxis";
  // Root name that marks the bulldozer model (blade mesh path, clamped blade tilt).
  static constexpr const char* bulldozerRootName = "Model_Bulldozer_New";

  static constexpr float boomMax = 56;
  static constexpr float armMax = 120;
  static constexpr float bucketMax = 160;
  static constexpr float bladeMax = 50;

  explicit Excavator(GameObject* excavator);
  Excavator(const Excavator&) = delete;
  Excavator& operator=(const Excavator&) = delete;

  // False when the model lacked a child path; every operation then does nothing.
  bool valid() const { return missing_.empty(); }
  const std::vector<std::string>& missingPaths() const { return missing_; }
  bool isBulldozer() const { return bulldozer_; }
  // The material of the hulls and track boxes the rig adds.
  void setPartsMaterial(const PhysicsMaterial& m);

  Transform& transform() const { return excavator->transform(); }
  Vec3 position() const { return excavator->transform().position(); }
  void setPosition(const Vec3& p) { excavator->transform().setPosition(p); }

  // Joint angles in degrees. Swing reads -180..180 and accepts any finite
  // value; boom, arm and bucket read the (never negative) angle from rest.
  float swingAngle() const;
  void setSwingAngle(float v);
  float boomAngle() const;
  void setBoomAngle(float v);
  float armAngle() const;
  void setArmAngle(float v);
  float bucketAngle() const;
  void setBucketAngle(float v);

  void swingRotate(float value) { setSwingAngle(swingAngle() + value); }
  void boomRotate(float value) { setBoomAngle(boomAngle() + value); }
  void armRotate(float value) { setArmAngle(armAngle() - value); }
  void bucketRotate(float value) { setBucketAngle(bucketAngle() + value); }

  bool useHook() const { return _useHook; }
  void setUseHook(bool on) { _useHook = on; }
  // Hook mode only: aims the hook at the ground straight below it.
  void OrientHook();
  // The bucket collider is off while the cutting edges are enabled.
  void EnableCuttingEdges(bool enable);
  // Rear mirrors on: cab view upper right, mirrors share the lower half.
  // Off: the cab view takes the right half of the screen.
  void EnableRearCameras(bool enable);

  // Cab controls, turned relative to their current pose.
  void leftOperationLeverRotate(float leftRight, float upDown);
  void rightOperationLeverRotate(float leftRight, float upDown);
  void leftTravelLeverRotate(float upDown);
  void rightTravelLeverRotate(float upDown);
  void leftPedalRotate(float upDown);
  void rightPedalRotate(float upDown);
  // The two cab posing passes of a controller's physics step: the return pass
  // (first; undoes the last deflection and clears the records) and the
  // deflect pass (last; applies the records filled by the joint update).
  void returnCabControls(LeverAngles& rightOperation, LeverAngles& leftOperation,
                         LeverAngles& rightTravel, LeverAngles& leftTravel);
  void deflectCabControls(const LeverAngles& rightOperation, const LeverAngles& leftOperation,
                          const LeverAngles& rightTravel, const LeverAngles& leftTravel);

  // Turning on the tracks: yaw of the whole model by deltaRotation degrees.
  void Move(float deltaRotation, float accel, const DriveParams& driveParams);

  // Solves boom and arm in the turntable's vertical plane for a world point,
  // with the boom foot taken where it stands once the table has swung to D.
  IkPosture IK(const Vec3& target) const;
  // Animates all four joints to a pose (rate 0.8 per second).
  Routine Reset(float targetSwingAngle, float targetBoomAngle, float targetArmAngle,
                float targetBucketAngle);
  // Sets the bucket, steers to face the target, swings and reaches to it, sets
  // the bucket again. A target that is gone when the move starts is logged and
  // the move ends without taking the flag.
  Routine MoveToTarget(GameObject* target, DriveParams driveParams, float startBucketAngle,
                       float finishBucketAngle);

  // Fields, in the order of the rig's data model. References are non-owning.
  Transform* excavatorForwardAxis = nullptr;
  Transform* swingAxis = nullptr;
  Transform* boomAxis = nullptr;
  Transform* armAxis = nullptr;
  Transform* bucketAxis = nullptr;
  Transform* boomCylinderRightAxis1 = nullptr;
  Transform* boomCylinderRight1Target = nullptr;
  Transform* boomCylinderRightAxis2 = nullptr;
  Transform* boomCylinderRight2Target = nullptr;
  Transform* boomCylinderLeftAxis1 = nullptr;
  Transform* boomCylinderLeft1Target = nullptr;
  Transform* boomCylinderLeftAxis2 = nullptr;
  Transform* boomCylinderLeft2Target = nullptr;
  Transform* armCylinderAxis1 = nullptr;
  Transform* armCylinder1Target = nullptr;
  Transform* armCylinderAxis2 = nullptr;
  Transform* armCylinder2Target = nullptr;
  Transform* bucketCylinderAxis1 = nullptr;
  Transform* bucketCylinder1Target = nullptr;
  Transform* bucketCylinderAxis2 = nullptr;
  Transform* bucketCylinder2Target = nullptr;
  Transform* armLinkageAxis = nullptr;
  Transform* armLinkageTarget = nullptr;
  Transform* bucketLinkageAxis = nullptr;
  Transform* hookMainAxis = nullptr;
  Transform* rightOperationLeverAxis = nullptr;
  Transform* leftOperationLeverAxis = nullptr;
  Transform* rightPedalAxis = nullptr;
  Transform* leftPedalAxis = nullptr;
  Transform* leftTravelLeverAxis = nullptr;
  Transform* rightTravelLeverAxis = nullptr;
  Transform* bodyBoomJoint = nullptr;
  Transform* boomArmJoint = nullptr;
  Transform* armBucketJoint = nullptr;
  float boomLength = 0, armLength = 0, armLengthHook = 0;
  float boomLength2 = 0, armLength2 = 0, armLengthHook2 = 0;
  GameObject* excavator = nullptr;
  Quat swingAxisInitialQ{1, 0, 0, 0}, boomAxisInitialQ{1, 0, 0, 0}, armAxisInitialQ{1, 0, 0, 0},
      bucketAxisInitialQ{1, 0, 0, 0};
  Geometry geometry{nullptr, nullptr, nullptr, nullptr, nullptr};
  float verticalAngleZero = 0, boomArmAngleZero = 0, boomArmHookAngleZero = 0;
  GameObject* bucket = nullptr;
  GameObject* arm = nullptr;
  GameObject* boom = nullptr;
  GameObject* body = nullptr;
  GameObject* cabin = nullptr;
  GameObject* rightTrack = nullptr;
  GameObject* leftTrack = nullptr;
  Camera* operatorViewCamera = nullptr;
  Camera* rearRightCamera = nullptr;
  Camera* rearCenterCamera = nullptr;
  Camera* rearLeftCamera = nullptr;
  Camera* mainCamera = nullptr;
  float accel = 0;
  RaycastHit hit;
  bool _useHook = false;
  bool coroutineIsRunning = false;

 private:
  friend class ExcavatorProbe;  // tests reach the steer step

  // One steer-to-target step: true while on the way, false on arrival.
  // Throws TipOverError (tipped machine) before changing anything.
  bool Move(Transform& target, const DriveParams& driveParams);

  void OrientHydraulicCylinder(Transform* cylinder1, Transform* cylinder1Target, Transform* cylinder2,
                               Transform* cylinder2Target, const Vec3& up);
  void OrientLinkage(Transform* linkage, Transform* linkageTarget, const Vec3& up);
  void OrientBoomCylinder();
  void OrientArmCylinder();
  void OrientBucketCylinder();

  Transform* bind(const std::string& path);
  GameObject* bindObject(const std::string& path);
  Camera* bindCamera(const std::string& path);

  std::vector<std::string> missing_;
  bool bulldozer_ = false;
  MeshCollider* bucketCollider_ = nullptr;
  std::vector<Collider*> parts_;  // hulls and track boxes
};

}  // namespace yw
