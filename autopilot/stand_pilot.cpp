#include "autopilot/stand_pilot.h"

#include <vector>

#include "autopilot/plan_reader.h"
#include "autopilot/player_hands.h"
#include "autopilot/scene_watch.h"

namespace autopilot {

namespace {
// The levers show with the stand's hand-over; a moment more lets the machine settle.
constexpr double kSettleS = 0.5;
}  // namespace

StandPilot::StandPilot(DrivePilot::Plan drive, bool levers, std::string leverButton)
    : drive_(std::move(drive)), levers_(levers), leverButton_(std::move(leverButton)) {}

std::unique_ptr<PilotKind> StandPilot::fromPlan(const PlanReader& r) {
  std::vector<std::string_view> fields{"kind", "levers", "lever_button"};
  fields.insert(fields.end(), DrivePilot::kFields.begin(), DrivePilot::kFields.end());
  r.onlyFields(fields);
  return std::make_unique<StandPilot>(DrivePilot::readPlan(r), r.flag("levers", false),
                                      r.text("lever_button", "ArmUp"));
}

bool StandPilot::step(const PilotStep& s) {
  if (leverSlot_ < 0 && levers_) leverSlot_ = s.watch.watch(leverButton_);
  if (!driven_) {
    driven_ = drive_.step(s);
    if (!driven_) return false;
  }
  if (!levers_) return true;
  if (!s.watch.visible(leverSlot_)) return false;
  if (leversSince_ < 0) leversSince_ = s.simS;
  if (s.simS - leversSince_ < kSettleS) return false;
  // The stand hands over to the levers: the hand brake the drive left on stays; no pedal.
  s.hands.drive(0, 0, 0);
  return true;
}

std::string StandPilot::describe() const {
  if (!driven_) return "stand: " + drive_.describe();
  return "stand: at the stand, waiting for the lever button \"" + leverButton_ + "\"";
}

}  // namespace autopilot
