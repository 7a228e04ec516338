#pragma once
// Kind "lowloader": the excavator's hand-over to the low-loader. Waits until
// the player drives the excavator, raises the boom `boom` degrees (the
// resting bucket would catch the ramps; the boom lever button when it shows,
// else the boom-up key), drives it along "ramp" (the ramp foot on
// the bed's axis, then up onto the bed, slowly) until the loaded-excavator
// trigger takes it over, waits until the player drives another vehicle (the
// loaded low-loader), then drives that along "delivery" to its place. Each
// of "ramp" and "delivery" holds the drive kind's fields.
#include <memory>
#include <string>

#include "autopilot/drive_pilot.h"
#include "autopilot/lever_rig.h"
#include "autopilot/pilot_kind.h"

namespace autopilot {

class PlanReader;

class LowLoaderPilot : public PilotKind {
 public:
  LowLoaderPilot(DrivePilot::Plan ramp, DrivePilot::Plan delivery, std::string excavator, float boom);
  // Reads "ramp", "delivery", "boom" (default 20) and "excavator" (the
  // excavator's object name, default "Model_Excavator_New").
  static std::unique_ptr<PilotKind> fromPlan(const PlanReader& plan);

  bool step(const PilotStep& s) override;
  std::string describe() const override;

 private:
  enum class Phase { WaitExcavator, Raise, Ramp, WaitLoader, Delivery, Done };
  bool raise(const PilotStep& s);
  DrivePilot ramp_, delivery_;
  std::string excavator_;
  LeverRig rig_;
  float boom_;
  Phase phase_ = Phase::WaitExcavator;
};

}  // namespace autopilot
