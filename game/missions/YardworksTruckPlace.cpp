/*
 * Decides the mission's outcome when the vehicle's collider enters a tagged trigger. The first
 * matching contact sets reported_, and the two mode keys in prefs() then choose the path: the
 * forklift height check, or straight on to park() and the completion call. Outcomes are handed to
 * MissionHost, so this component holds no mission state beyond that flag.
 */
#include "game/missions/YardworksTruckPlace.h"

#include "engine/core/settings_store.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneRefs.h"
#include "packages/vehicles/vehicle_controller.h"

namespace yw {

namespace {
constexpr const char* kName = "YardworksTruckPlace";
constexpr int kForkliftLoadingLevel = 2;
}  // namespace

void YardworksTruckPlace::onTriggerEnter(Collider& other) {
  if (reported_ || !other.gameObject().compareTag("TruckPlace")) return;
  // Set before any check, so a failure counts as the outcome too: a second collider entering later
  // cannot turn it into a completion.
  reported_ = true;

  // The level-2 check belongs to the construction site: a stale
  // "CurrentLevel" 2 must not take over an excavator-mode level.
  const bool construction = prefs().getInt(ProgressKeys::GameMode) == 0;
  // refSet comes last, so forkLifter is only required on this level. If it returns false, the
  // height check is skipped and the truck parks and completes as elsewhere.
  if (construction && prefs().getInt(ProgressKeys::CurrentLevel) == kForkliftLoadingLevel &&
      refSet(forkLifter, *this, kName, "forkLifter", "the forklift height check")) {
    const float y = forkLifter->transform().localPosition().y;
    if (y < kForkliftOnTruckHeight) {
      if (MissionHost::Construction* gm = MissionHost::construction(*this, kName, "showing missionFail"))
        showRef(gm->missionFail, true, *this, kName, "YardworksGamePlay.missionFail");
      // Time stops even when no mission host was found to show the fail panel; the return skips
      // park().
      time::setTimeScale(0);
      return;
    }
    if (y > kForkliftOnTruckHeight) {
      MissionHost::constructionMissionComplete(*this, kName);
      return;
    }
  }

  park();
  if (!construction) {
    MissionHost::excavatorMissionComplete(*this, kName);
    if (GameObject* arrow = GameObject::find("Arrow1")) arrow->setActive(false);
  } else {
    MissionHost::constructionMissionComplete(*this, kName);
  }
}

void YardworksTruckPlace::park() {
  // The two components are looked up separately, so a vehicle lacking one still gets the other's
  // treatment.
  if (auto* body = gameObject().getComponent<Rigidbody>();
      refSet(body, *this, kName, "the truck's Rigidbody", "freezing the truck"))
    body->setConstraints(Rigidbody::kFreezeAll);
  if (auto* drive = gameObject().getComponent<VehicleController>();
      refSet(drive, *this, kName, "the truck's VehicleController", "the hand brake"))
    drive->handbrakeInput = 10;
}

}  // namespace yw
