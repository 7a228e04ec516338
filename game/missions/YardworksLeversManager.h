#pragma once
// The five lever models of the lever panel (forks, lift, boom, arm, bucket).
// Purely visual: a held button tilts its lever towards maxX (first button of
// the pair) or minX (second); a released lever swings back to the angles it
// had at start. Drives no machine; the scene wires any machine handlers to the
// same buttons separately.
//
// Levers are turned by their local Euler angles, which read back in 0..360,
// so rest, maxX and minX must all lie on the same side of the wrap (for
// example a rest tilt of 30 with targets 55 and 5).
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace yw {

class GameObject;
class Transform;

class YardworksLeversManager : public Component {
 public:
  // Scene values (set where the scene is built).
  GameObject* leverForks = nullptr;
  GameObject* leverLift = nullptr;
  GameObject* leverBoom = nullptr;
  GameObject* leverArm = nullptr;
  GameObject* leverBucket = nullptr;
  Vec3 maxX{0, 0, 0};        // local Euler angles of a pushed lever (all five)
  Vec3 minX{0, 0, 0};        // local Euler angles of a pulled lever (all five)
  float speedTranslate = 0;  // degrees per second

  // Buttons held.
  bool spreadForks = false, squeezForks = false;
  bool liftUp = false, liftDown = false;
  bool boomUp = false, boomDown = false;
  bool armUp = false, armDown = false;
  bool bucketUp = false, bucketDown = false;

  // Button handlers: pressed sets, released clears.
  void ForkUp() { spreadForks = true; }
  void ForkUpStop() { spreadForks = false; }
  void ForkDown() { squeezForks = true; }
  void ForkDownStop() { squeezForks = false; }
  void LiftUp() { liftUp = true; }
  void LiftUpStop() { liftUp = false; }
  void LiftDown() { liftDown = true; }
  void LiftDownStop() { liftDown = false; }
  void BoomUp() { boomUp = true; }
  void BoomUpStop() { boomUp = false; }
  void BoomDown() { boomDown = true; }
  void BoomDownStop() { boomDown = false; }
  void ArmUp() { armUp = true; }
  void ArmUpStop() { armUp = false; }
  void ArmDown() { armDown = true; }
  void ArmDownStop() { armDown = false; }
  void BucketUp() { bucketUp = true; }
  void BucketUpStop() { bucketUp = false; }
  void BucketDown() { bucketDown = true; }
  void BucketDownStop() { bucketDown = false; }

  // Rest angles recorded at start (zero before), levers in the order forks,
  // lift, boom, arm, bucket.
  Vec3 restAngles(int lever) const;

  void onStart() override;
  void onUpdate() override;
  // A button hidden while held never reports its release; letting go of every
  // lever here keeps one from staying pushed after the panel is shown again.
  void onDisable() override;

 private:
  struct LeverSlot;
  static const LeverSlot kLevers[5];
  void moveLever(Transform& lever, bool first, bool second, const Vec3& rest, float s) const;

  Vec3 initialXPosFork{0, 0, 0};
  Vec3 initialXPosLift{0, 0, 0};
  Vec3 initialXPosBoom{0, 0, 0};
  Vec3 initialXPosArm{0, 0, 0};
  Vec3 initialXPosBucket{0, 0, 0};
};

}  // namespace yw
