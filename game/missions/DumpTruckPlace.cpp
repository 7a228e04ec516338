#include "game/missions/DumpTruckPlace.h"

#include "engine/core/settings_store.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/menus/ProgressKeys.h"
#include "game/missions/MissionLinks.h"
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

  GameObject& truck = transform().root()->gameObject();
  if (auto* body = truck.getComponent<Rigidbody>();
      linkSet(body, *this, kName, "the truck's Rigidbody", "freezing the truck"))
    body->setConstraints(Rigidbody::kFreezeAll);
  if (auto* drive = truck.getComponent<VehicleController>();
      linkSet(drive, *this, kName, "the truck's VehicleController", "the hand brake"))
    drive->handbrakeInput = 10;

  MissionLinks::ExcavatorManager* ex = MissionLinks::exInstance;
  if (linkSet(ex, *this, kName, "YardworksExcavatorManager.exInstance", "setting truckPlaced") &&
      linkSet(ex->truckPlaced, *this, kName, "YardworksExcavatorManager.truckPlaced", "setting truckPlaced"))
    *ex->truckPlaced = true;
  if (GameObject* props = GameObject::find("DumpTruckObjects")) props->setActive(false);

  const int level = prefs().getInt(ProgressKeys::ExcavatorLevel);
  if (linkSet(ex, *this, kName, "YardworksExcavatorManager.exInstance", "the unload panel"))
    showLinked(ex->dumpUI, level != kLevelWithoutUnloadPanel, *this, kName, "YardworksExcavatorManager.dumpUI");
  if (level == kLevelCompletedAtTheBay) MissionLinks::excavatorMissionComplete(*this, kName);
}

}  // namespace yw
