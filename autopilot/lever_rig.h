#pragma once
// The excavator as a player sees it through the lever panel: its joint
// angles (read from the rig, never written) and the on-screen lever buttons,
// held one at a time to bring a joint to an angle. Shared by the kinds that
// work the boom (digging, pushing snow).
#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/weak_ref.h"

namespace yw {
class Excavator;
class GameObject;
class PickUP;
}  // namespace yw

namespace autopilot {

struct PilotStep;

class LeverRig {
 public:
  enum Joint { Swing, Boom, Arm, Bucket };
  // Button names by joint: decreasing, increasing.
  static constexpr std::array<std::array<const char*, 2>, 4> kButtons{{{"RotateLeft", "RotateRight"},
                                                                       {"ArmDown", "ArmUp"},
                                                                       {"ElbowDown", "ElbowUp"},
                                                                       {"BucketDown", "BucketUp"}}};
  static constexpr float kTolerance = 1.5f;  // degrees
  static constexpr int kLimitSteps = 8;      // held this long without moving: at its limit

  explicit LeverRig(std::string machine) : machine_(std::move(machine)) {}

  // Watches the buttons and finds the machine; true once its rig is ready.
  bool find(const PilotStep& s);
  bool gone() const { return !object_.get(); }
  yw::GameObject* object() const { return object_.get(); }
  yw::Excavator& rig() const { return *rig_; }
  yw::PickUP* pickUp() const { return pickUp_; }
  const std::string& name() const { return machine_; }

  float angle(Joint j) const;
  // Where the button is pressed, when it is shown and pressable.
  bool buttonShown(const PilotStep& s, Joint j, int direction) const;
  // Holds the joint's button one way; false once the joint stopped at its limit.
  bool push(const PilotStep& s, Joint j, int direction);
  // Holds the joint's button toward `target`; true (released) once within
  // tolerance or at the limit.
  bool moveTo(const PilotStep& s, Joint j, float target);
  // A new motion: forget the limit count.
  void resetLimit() { stillSteps_ = 0; }

  struct Pose {
    float swing = 0, boom = 0, arm = 0;
    bool reachable = false;
  };
  // The rig's inverse kinematics for a world point (read only), clamped into the joints' limits.
  Pose reach(const yw::Vec3& world) const;

  static float wrap180(float a);

 private:
  std::string machine_;
  int slots_[4][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  yw::WeakRef<yw::GameObject> object_;
  yw::Excavator* rig_ = nullptr;
  yw::PickUP* pickUp_ = nullptr;
  float lastAngle_ = 0;
  int stillSteps_ = 0;
};

}  // namespace autopilot
