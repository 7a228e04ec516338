#pragma once
// Kind "snow": pushes loose pieces into a pit with the lowered bucket. For
// each piece not yet counted by the pit's DetectStones trigger: raise the
// bucket, drive to a point behind the piece on the line from it through the
// pit centre, lower the bucket to just over the ground ahead of the tracks
// (the rig's inverse kinematics, read only), creep forward along the line
// until the pit's count rises, then back straight off along the push line
// until the machine stands behind every remaining piece's run-in, so that it
// never turns round among the pieces. The machine itself stops short of the
// pit edge.
#include <memory>
#include <string>
#include <vector>

#include "autopilot/drive_pilot.h"
#include "autopilot/lever_rig.h"
#include "autopilot/pilot_kind.h"
#include "engine/core/math.h"

namespace yw {
class DetectStones;
}

namespace autopilot {

class PlanReader;

class SnowPilot : public PilotKind {
 public:
  struct Plan {
    std::string excavator = "Model_Excavator_New";
    std::string detector = "SnowDetect";  // the object carrying DetectStones
    yw::Vec2 pit{0, 0};                   // world (x, z) of the pit centre
    std::vector<std::string> pieces;
    float reach = 5.5f;    // metres from the machine's centre to the lowered bucket
    float height = 0.9f;   // of the bucket pin over the ground while pushing
    float edge = 4.0f;     // the machine's centre stays this far from the pit centre
  };
  static constexpr double kPushTimeoutS = 25;
  static constexpr double kBackOffS = 2.5;
  static constexpr double kBackOffLimitS = 40;
  static constexpr float kStagingMargin = 2;

  explicit SnowPilot(Plan plan) : plan_(std::move(plan)), levers_(plan_.excavator) {}
  // Reads "pit" ([x, z]), "pieces" (object names), "excavator", "detector", "reach", "height", "edge".
  static std::unique_ptr<PilotKind> fromPlan(const PlanReader& plan);

  bool step(const PilotStep& s) override;
  std::string describe() const override;

 private:
  enum class Phase { Find, Lift, Approach, Lower, Push, BackOff, Done, Stuck };
  void next(const PilotStep& s, Phase p);
  bool pickPiece();
  float stagingRadius() const;

  Plan plan_;
  LeverRig levers_;
  Phase phase_ = Phase::Find;
  double since_ = 0;
  yw::DetectStones* detector_ = nullptr;
  int counted_ = 0;   // the pit's count when this push began
  float staging_ = 0;  // metres from the pit centre where backing off ends
  size_t piece_ = 0;  // index into pieces
  std::vector<bool> done_;
  std::unique_ptr<DrivePilot> approach_;
  LeverRig::Pose pose_;
  int joint_ = 0;
  std::string why_;
};

}  // namespace autopilot
