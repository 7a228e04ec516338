#pragma once
// Kind "dig": the excavator's dig-and-dump cycle, played on the on-screen
// lever buttons only (held down like a finger would, one at a time).
//
// Each cycle plans two points from the scene: P, just under the top of the
// pile's trigger (tagged "Parcel"), and D, the centre of an active truck-bed
// trigger (tagged "DropBox"; the first one still shown, since some levels
// hide each one used). The rig's own inverse kinematics (read only) turns
// them into a swing, boom and arm target. Then, each time:
//
//   open the bucket, boom to a safe height, swing to P, arm to P's reach,
//   lower the boom until the cutting edge has entered the pile (hasPicked),
//   curl the bucket, raise the boom until the load shows (pickEase),
//   boom up, swing to D, arm to D's reach, lower until the dump begins
//   (hasDrop), boom up, wait until the poured load is hidden.
//
// After the last dump it waits a few seconds and hands back. With "tutorial"
// it first presses every lever once for a moment, in the order the lever
// tutorial asks for (harmless when the tutorial is already done).
#include <memory>
#include <string>

#include "autopilot/lever_rig.h"
#include "autopilot/pilot_kind.h"

namespace yw {
class PickUP;
}  // namespace yw

namespace autopilot {

class PlanReader;

class DigPilot : public PilotKind {
 public:
  struct Plan {
    std::string excavator = "Model_Excavator_New";
    int loads = 3;
    bool tutorial = false;
    float safeBoom = 32;     // degrees: the bucket clears the pile and the truck's sides
    float openBucket = 40;   // degrees: digging
    float curledBucket = 140;  // degrees: carrying
    float pileDepth = 0.3f;    // metres P lies under the top of the pile's trigger
  };
  static constexpr double kMoveTimeoutS = 25;
  static constexpr double kTutorialPressS = 0.25;
  static constexpr double kAfterLastDumpS = 4;

  explicit DigPilot(Plan plan) : plan_(std::move(plan)), levers_(plan_.excavator) {}
  // Reads "excavator", "loads" (1..5, default 3), "tutorial", "safe_boom".
  static std::unique_ptr<PilotKind> fromPlan(const PlanReader& plan);

  bool step(const PilotStep& s) override;
  std::string describe() const override;

 private:
  enum class Phase {
    Find, Tutorial, Open, Raise, SwingPile, ReachPile, LowerPile, Curl, Lift, RaiseLoaded, SwingTruck,
    ReachTruck, LowerTruck, RaiseEmpty, WaitPoured, Finish, Done, Stuck
  };
  bool pileTarget();
  bool truckTarget();
  bool loadShown() const;
  void next(const PilotStep& s, Phase p);
  void stuck(const PilotStep& s, std::string why);

  Plan plan_;
  Phase phase_ = Phase::Find;
  double phaseSince_ = 0;
  LeverRig levers_;
  yw::PickUP* pickUp_ = nullptr;
  LeverRig::Pose pile_, truck_;
  int dumped_ = 0;
  int tutorialStep_ = 0;
  double tutorialPressed_ = -1;
  bool fallback_ = false;  // the first joint reached its limit: the second one moves
  std::string why_;
};

}  // namespace autopilot
