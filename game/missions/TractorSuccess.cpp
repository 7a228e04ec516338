#include "game/missions/TractorSuccess.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/missions/MissionLinks.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"

namespace yw {

namespace {
constexpr const char* kName = "TractorSuccess";

void showParkingPicture(const Component& who, bool on) {
  if (MissionLinks::InGameUI* ui = MissionLinks::ins;
      linkSet(ui, who, kName, "InGameUIManager.ins", on ? "showing parkingimg" : "hiding parkingimg"))
    showLinked(ui->parkingimg, on, who, kName, "InGameUIManager.parkingimg");
}
}  // namespace

TractorSuccess* TractorSuccess::instance = nullptr;

TractorSuccess::TractorSuccess() { registerMethod("particlesoff", &TractorSuccess::particlesoff); }

void TractorSuccess::onStart() { instance = this; }

void TractorSuccess::onDestroy() {
  if (instance == this) instance = nullptr;
}

void TractorSuccess::onTriggerEnter(Collider& other) {
  if (parked_ || !other.gameObject().compareTag("Player")) return;
  parked_ = true;
  if (VehicleSceneManager* vehicles = VehicleSceneManager::instance())
    if (VehicleController* v = vehicles->activePlayerVehicle())
      if (Rigidbody* body = v->rigidbody()) body->setIsKinematic(true);
  showLinked(drivecontrols, false, *this, kName, "drivecontrols");
  particleson();
  MissionLinks::gamePlayMissionComplete(*this, kName);
}

void TractorSuccess::particleson() {
  showLinked(particles, true, *this, kName, "particles");
  showParkingPicture(*this, true);
  showLinked(parkeffects, false, *this, kName, "parkeffects");
  invoke("particlesoff", kCelebrationSeconds);
}

void TractorSuccess::particlesoff() {
  showLinked(particles, false, *this, kName, "particles");
  showParkingPicture(*this, false);
}

}  // namespace yw
