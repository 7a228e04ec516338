#pragma once
// Kind "dumptruck": drives the dump truck into its bay (the trigger tagged
// "DumpDuc", which freezes the truck) along the level's waypoints, then, with
// "unload", taps the unload button once it shows. Levels that complete at the
// bay leave "unload" false.
#include <memory>
#include <string>

#include "autopilot/drive_pilot.h"
#include "autopilot/pilot_kind.h"

namespace autopilot {

class PlanReader;

class DumpTruckPilot : public PilotKind {
 public:
  DumpTruckPilot(DrivePilot::Plan drive, bool unload, std::string button);
  // Reads the drive fields, "unload" (default true) and "button" (default "UnloadButton").
  static std::unique_ptr<PilotKind> fromPlan(const PlanReader& plan);

  bool step(const PilotStep& s) override;
  std::string describe() const override;

 private:
  enum class Phase { Drive, WaitButton, Tapped, Done };
  DrivePilot drive_;
  bool unload_;
  std::string button_;
  int buttonSlot_ = -1;
  Phase phase_ = Phase::Drive;
  double lastTap_ = -1e9;
};

}  // namespace autopilot
