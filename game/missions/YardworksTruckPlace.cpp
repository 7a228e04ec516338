#include "game/missions/YardworksTruckPlace.h"

#include "engine/core/settings_store.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/menus/ProgressKeys.h"
#include "game/missions/MissionLinks.h"
#include "packages/vehicles/vehicle_controller.h"

namespace yw {

namespace {
constexpr const char* kName = "YardworksTruckPlace";
constexpr int kForkliftLoadingLevel = 2;
}  // namespace

void YardworksTruckPlace::onTriggerEnter(Collider& other) {
  if (reported_ || !other.gameObject().compareTag("TruckPlace")) return;
  reported_ = true;

  if (prefs().getInt(ProgressKeys::CurrentLevel) == kForkliftLoadingLevel &&
      linkSet(forkLifter, *this, kName, "forkLifter", "the forklift height check")) {
    const float y = forkLifter->transform().localPosition().y;
    if (y < kForkliftOnTruckHeight) {
      if (MissionLinks::GamePlay* gm = MissionLinks::gm_Instance;
          linkSet(gm, *this, kName, "YardworksGamePlay.gm_Instance", "showing missionFail"))
        showLinked(gm->missionFail, true, *this, kName, "YardworksGamePlay.missionFail");
      time::setTimeScale(0);
      return;
    }
    if (y > kForkliftOnTruckHeight) {
      MissionLinks::gamePlayMissionComplete(*this, kName);
      return;
    }
  }

  park();
  if (prefs().getInt(ProgressKeys::GameMode) != 0) {
    MissionLinks::excavatorMissionComplete(*this, kName);
    if (GameObject* arrow = GameObject::find("Arrow1")) arrow->setActive(false);
  } else {
    MissionLinks::gamePlayMissionComplete(*this, kName);
  }
}

void YardworksTruckPlace::park() {
  if (auto* body = gameObject().getComponent<Rigidbody>();
      linkSet(body, *this, kName, "the truck's Rigidbody", "freezing the truck"))
    body->setConstraints(Rigidbody::kFreezeAll);
  if (auto* drive = gameObject().getComponent<VehicleController>();
      linkSet(drive, *this, kName, "the truck's VehicleController", "the hand brake"))
    drive->handbrakeInput = 10;
}

}  // namespace yw
