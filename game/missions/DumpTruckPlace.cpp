#include "game/missions/DumpTruckPlace.h"

#include "engine/core/settings_store.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneRefs.h"
#include "packages/vehicles/vehicle_controller.h"

namespace yw {

namespace {
constexpr const char* kName = "DumpTruckPlace";
constexpr int kLevelWithoutUnloadPanel = 8;
constexpr int kLevelCompletedAtTheBay = 7;
}  // namespace

void DumpTruckPlace::onTriggerEnter(Collider& other) {
  if (placed_ || !other.gameObject().compareTag("DumpDuc")) return;
  placed_ = true;

  // The truck is the body this component rides on; it may stand anywhere in
  // the scene's hierarchy.
  auto* body = gameObject().getComponentInParent<Rigidbody>();
  if (refSet(body, *this, kName, "the truck's Rigidbody", "freezing the truck"))
    body->setConstraints(Rigidbody::kFreezeAll);
  if (auto* drive = body ? body->gameObject().getComponent<VehicleController>() : nullptr;
      refSet(drive, *this, kName, "the truck's VehicleController", "the hand brake"))
    drive->handbrakeInput = 10;

  MissionHost::Excavator* ex = MissionHost::Excavator::current;
  if (refSet(ex, *this, kName, "YardworksExcavatorManager.exInstance", "setting truckPlaced"))
    ex->truckPlaced = true;
  if (GameObject* props = GameObject::find("DumpTruckObjects")) props->setActive(false);

  // The level rules are automatic levels': a stale "ExcavatorLevel" must not
  // take the unload button from a manual level, nor complete it at the bay.
  const bool automatic = prefs().getInt(ProgressKeys::ManualMode) == 0;
  const int level = automatic ? prefs().getInt(ProgressKeys::ExcavatorLevel) : -1;
  if (refSet(ex, *this, kName, "YardworksExcavatorManager.exInstance", "the unload panel"))
    showRef(ex->dumpUI, level != kLevelWithoutUnloadPanel, *this, kName, "YardworksExcavatorManager.dumpUI");
  if (level == kLevelCompletedAtTheBay) MissionHost::excavatorMissionComplete(*this, kName);
}

}  // namespace yw
