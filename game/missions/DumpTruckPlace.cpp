#include "game/missions/DumpTruckPlace.h"

#include "engine/core/settings_store.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/menus/ProgressKeys.h"
#include "game/core/MissionHost.h"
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

  GameObject& truck = transform().root()->gameObject();
  if (auto* body = truck.getComponent<Rigidbody>();
      refSet(body, *this, kName, "the truck's Rigidbody", "freezing the truck"))
    body->setConstraints(Rigidbody::kFreezeAll);
  if (auto* drive = truck.getComponent<VehicleController>();
      refSet(drive, *this, kName, "the truck's VehicleController", "the hand brake"))
    drive->handbrakeInput = 10;

  MissionHost::Excavator* ex = MissionHost::Excavator::current;
  if (refSet(ex, *this, kName, "YardworksExcavatorManager.exInstance", "setting truckPlaced"))
    ex->truckPlaced = true;
  if (GameObject* props = GameObject::find("DumpTruckObjects")) props->setActive(false);

  const int level = prefs().getInt(ProgressKeys::ExcavatorLevel);
  if (refSet(ex, *this, kName, "YardworksExcavatorManager.exInstance", "the unload panel"))
    showRef(ex->dumpUI, level != kLevelWithoutUnloadPanel, *this, kName, "YardworksExcavatorManager.dumpUI");
  if (level == kLevelCompletedAtTheBay) MissionHost::excavatorMissionComplete(*this, kName);
}

}  // namespace yw
