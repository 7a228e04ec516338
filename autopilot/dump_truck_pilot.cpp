/*
 * Chains a complete drive with a button press. step() hands each call to the inner drive pilot
 * until that reports done, then looks for the button by its watch slot and taps it, unless
 * unloading is off, in which case the end of the drive is the end of the job. Waiting and tapped
 * share one branch, and lastTap_ spaces the attempts.
 */
#include "autopilot/dump_truck_pilot.h"

#include <vector>

#include "autopilot/plan_reader.h"
#include "autopilot/player_hands.h"
#include "autopilot/scene_watch.h"
#include "engine/scene/game_object.h"

namespace autopilot {

namespace {
// A tap the button did not take (still shown a while later) is repeated.
constexpr double kRetapS = 1.5;
}  // namespace

DumpTruckPilot::DumpTruckPilot(DrivePilot::Plan drive, bool unload, std::string button)
    : drive_(std::move(drive)), unload_(unload), button_(std::move(button)) {}

std::unique_ptr<PilotKind> DumpTruckPilot::fromPlan(const PlanReader& r) {
  std::vector<std::string_view> fields{"kind", "unload", "button"};
  fields.insert(fields.end(), DrivePilot::kFields.begin(), DrivePilot::kFields.end());
  r.onlyFields(fields);
  return std::make_unique<DumpTruckPilot>(DrivePilot::readPlan(r), r.flag("unload", true),
                                          r.text("button", "UnloadButton"));
}

bool DumpTruckPilot::step(const PilotStep& s) {
  // Registers the name once, on the first step, since the watch is only reachable through the step
  // argument.
  if (buttonSlot_ < 0) buttonSlot_ = s.watch.watch(button_);
  switch (phase_) {
    case Phase::Drive:
      if (!drive_.step(s)) return false;
      phase_ = unload_ ? Phase::WaitButton : Phase::Done;
      return !unload_;
    case Phase::WaitButton:
    case Phase::Tapped: {
      yw::GameObject* button = s.watch.shown(buttonSlot_);
      if (!button) {
        // A missing button means "not yet" before a tap and "taken" after one.
        if (phase_ == Phase::Tapped) phase_ = Phase::Done;
        return phase_ == Phase::Done;
      }
      // lastTap_ starts far in the past, so the first tap is not delayed.
      if (s.simS - lastTap_ < kRetapS) return false;
      // The unload button stays shown through the routine in some set-ups: one accepted tap is enough.
      if (phase_ == Phase::Tapped && !SceneWatch::pressPoint(*button)) {
        phase_ = Phase::Done;
        return true;
      }
      // A tap the hands refuse changes nothing and is tried again on the next step. A second
      // accepted tap ends the job, so there are never more than two.
      if (auto at = SceneWatch::pressPoint(*button); at && s.hands.tap(*at)) {
        lastTap_ = s.simS;
        if (phase_ == Phase::Tapped) {
          phase_ = Phase::Done;
          return true;
        }
        phase_ = Phase::Tapped;
      }
      return false;
    }
    case Phase::Done: return true;
  }
  return true;
}

std::string DumpTruckPilot::describe() const {
  switch (phase_) {
    case Phase::Drive: return "dumptruck: " + drive_.describe();
    case Phase::WaitButton: return "dumptruck: in the bay, waiting for the button \"" + button_ + "\"";
    case Phase::Tapped: return "dumptruck: tapped \"" + button_ + "\", waiting for the unloading";
    case Phase::Done: return "dumptruck: unloading";
  }
  return "dumptruck";
}

}  // namespace autopilot
