#pragma once
// Kind "stand": drives the excavator to its stand (a trigger tagged "Pick")
// along the level's waypoints, as the drive kind does; the stand freezes the
// machine. With "levers" (manual levels, where the stand hands over to the
// on-screen levers) it then waits until the lever buttons show, so that a
// following dig stage finds them.
#include <memory>
#include <string>

#include "autopilot/drive_pilot.h"
#include "autopilot/pilot_kind.h"

namespace autopilot {

class PlanReader;

class StandPilot : public PilotKind {
 public:
  StandPilot(DrivePilot::Plan drive, bool levers, std::string leverButton);
  // Reads the drive fields, "levers" (default false) and "lever_button"
  // (the button whose showing means the levers are live; default "ArmUp").
  static std::unique_ptr<PilotKind> fromPlan(const PlanReader& plan);

  bool step(const PilotStep& s) override;
  std::string describe() const override;

 private:
  DrivePilot drive_;
  bool levers_;
  std::string leverButton_;
  int leverSlot_ = -1;
  bool driven_ = false;
  double leversSince_ = -1;
};

}  // namespace autopilot
