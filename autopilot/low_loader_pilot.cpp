/*
 * Plays the hand-over as a chain of phases, one phase per step: wait for the excavator, raise its
 * boom, drive the ramp, wait for another vehicle, drive the delivery. The two waits compare the
 * name of the player's current vehicle with excavator_. The two drives are complete DrivePilots
 * that are stepped until they report done. Phases only move forward, and a change takes effect on
 * the next step.
 */
#include "autopilot/low_loader_pilot.h"

#include <vector>

#include "autopilot/plan_reader.h"
#include "autopilot/player_hands.h"
#include "autopilot/scene_watch.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

namespace autopilot {

namespace {
// Checks the field names first, so a misspelt field inside "ramp" or "delivery" is reported with
// its own place.
DrivePilot::Plan drivePart(const PlanReader& r) {
  r.onlyFields(std::vector<std::string_view>(DrivePilot::kFields.begin(), DrivePilot::kFields.end()));
  return DrivePilot::readPlan(r);
}
}  // namespace

// excavator is copied into excavator_ and only then moved into rig_. Members are initialised in
// the order the class declares them, so excavator_ must stay declared before rig_, or it would
// copy an already moved string.
LowLoaderPilot::LowLoaderPilot(DrivePilot::Plan ramp, DrivePilot::Plan delivery, std::string excavator, float boom)
    : ramp_(std::move(ramp)), delivery_(std::move(delivery)), excavator_(excavator), rig_(std::move(excavator)),
      boom_(boom) {}

std::unique_ptr<PilotKind> LowLoaderPilot::fromPlan(const PlanReader& r) {
  r.onlyFields({"kind", "ramp", "delivery", "excavator", "boom"});
  return std::make_unique<LowLoaderPilot>(drivePart(r.child("ramp")), drivePart(r.child("delivery")),
                                          r.text("excavator", "Model_Excavator_New"), r.number("boom", 20, 0, 56));
}

bool LowLoaderPilot::raise(const PilotStep& s) {
  if (!rig_.find(s)) return false;
  // Ends within the tolerance below the target: with boom_ at 20 and a tolerance of 1.5, from 18.5
  // degrees on. Higher than the target also counts as raised.
  if (rig_.angle(LeverRig::Boom) >= boom_ - LeverRig::kTolerance) {
    s.hands.key("k", false);
    s.hands.release();
    return true;
  }
  if (rig_.buttonShown(s, LeverRig::Boom, +1)) {
    // The button may appear while the key is already down; the key is let go first so that only
    // one of them works the boom.
    s.hands.key("k", false);
    if (!rig_.push(s, LeverRig::Boom, +1)) return true;  // at its limit
  } else {
    s.hands.key("k", true);  // boom up
  }
  return false;
}

bool LowLoaderPilot::step(const PilotStep& s) {
  const yw::VehicleController* player = SceneWatch::playerVehicle();
  const bool onExcavator = player && player->gameObject().name() == excavator_;
  switch (phase_) {
    case Phase::WaitExcavator:
      if (onExcavator) phase_ = Phase::Raise;
      return false;
    case Phase::Raise:
      // Zero drive input goes out on each step of this phase, before the boom is worked.
      s.hands.drive(0, 0, 0);
      if (raise(s)) phase_ = Phase::Ramp;
      return false;
    case Phase::Ramp:
      if (ramp_.step(s)) phase_ = Phase::WaitLoader;
      return false;
    case Phase::WaitLoader:
      // Whichever vehicle is not the excavator counts as the low-loader. While the player has no
      // vehicle the wait goes on.
      if (player && !onExcavator) phase_ = Phase::Delivery;
      return false;
    case Phase::Delivery:
      if (!delivery_.step(s)) return false;
      phase_ = Phase::Done;
      return true;
    // Later calls keep answering true and touch nothing.
    case Phase::Done: return true;
  }
  return true;
}

std::string LowLoaderPilot::describe() const {
  switch (phase_) {
    case Phase::WaitExcavator: return "lowloader: waiting until the player drives " + excavator_;
    case Phase::Raise: return "lowloader: raising the boom to " + std::to_string(int(boom_)) + " degrees";
    case Phase::Ramp: return "lowloader: up the ramp: " + ramp_.describe();
    case Phase::WaitLoader: return "lowloader: on the bed, waiting until the player drives the low-loader";
    case Phase::Delivery: return "lowloader: delivery: " + delivery_.describe();
    case Phase::Done: return "lowloader: delivered";
  }
  return "lowloader";
}

}  // namespace autopilot
