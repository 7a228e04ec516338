/*
 * Keeps a per-frame hook on the vehicle controllers for as long as an object of this class lives.
 * The hook gathers gas, mode, manual level and flag, leaves the decision to ProgressRules and
 * carries out the result.
 */
#include "game/missions/FrozenTruckRule.h"

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/rigidbody.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ProgressRules.h"
#include "packages/vehicles/vehicle_controller.h"

namespace yw {

FrozenTruckRule::FrozenTruckRule() : hook_(VehicleController::addUpdateHook(&FrozenTruckRule::apply)) {}

FrozenTruckRule::~FrozenTruckRule() { VehicleController::removeUpdateHook(hook_); }

void FrozenTruckRule::apply(VehicleController& vehicle) {
  namespace rules = ProgressRules;
  // The negated comparison also returns on a NaN gas value, and it keeps idle vehicles from
  // reading stored settings every frame.
  if (!(vehicle.gasInput >= 0.1f)) return;
  MissionHost::Construction* gm = MissionHost::Construction::current;
  // Without a construction manager there is no flag to set: the first rule
  // stays out of play.
  const bool flag = gm ? gm->setConstraints : true;
  const auto what = rules::frozenTruckRelease(prefs().getInt(ProgressKeys::GameMode),
                                              prefs().getInt(ProgressKeys::ManualLevel), vehicle.gasInput, flag);
  if (what == rules::FrozenTruckRelease::None) return;
  if (Rigidbody* body = vehicle.rigidbody()) body->setConstraints(0);
  if (what == rules::FrozenTruckRelease::ReleaseAndSetFlag) {
    // gm is not tested again: a missing manager passes the flag as true, and the rule must give
    // this result just for a false flag.
    gm->setConstraints = true;
    log::debug(rules::kSetConstraintsLog);
  }
}

}  // namespace yw
