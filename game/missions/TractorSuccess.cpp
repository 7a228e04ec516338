/*
 * Ends a construction-site level when a collider tagged Player enters the trigger: the active
 * vehicle is stopped, the drive controls are hidden, the celebration starts and completion is
 * reported. The celebration shows the particles and the parking picture, and schedules
 * particlesoff to hide both again after kCelebrationSeconds.
 */
#include "game/missions/TractorSuccess.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/core/SceneRefs.h"
#include "game/menus/InGameUIManager.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"

namespace yw {

namespace {
constexpr const char* kName = "TractorSuccess";

void showParkingPicture(const Component& who, bool on) {
  if (InGameUIManager* ui = InGameUIManager::ins;
      refSet(ui, who, kName, "InGameUIManager.ins", on ? "showing parkingimg" : "hiding parkingimg"))
    showRef(ui->parkingimg, on, who, kName, "InGameUIManager.parkingimg");
}
}  // namespace

TractorSuccess* TractorSuccess::instance = nullptr;

// The name must match the string that particleson gives to invoke.
TractorSuccess::TractorSuccess() { registerMethod("particlesoff", &TractorSuccess::particlesoff); }

void TractorSuccess::onStart() { instance = this; }

void TractorSuccess::onDestroy() {
  // A newer object may have taken the pointer in its own onStart, and destroying this one must not
  // clear that.
  if (instance == this) instance = nullptr;
}

void TractorSuccess::onTriggerEnter(Collider& other) {
  if (parked_ || !other.gameObject().compareTag("Player")) return;
  // Set before the other steps, so further colliders of the same vehicle cannot complete the
  // mission again.
  parked_ = true;
  // A null anywhere in this chain is passed over without a log line, and the level still
  // completes.
  if (VehicleSceneManager* vehicles = VehicleSceneManager::instance())
    if (VehicleController* v = vehicles->activePlayerVehicle())
      if (Rigidbody* body = v->rigidbody()) body->setIsKinematic(true);
  showRef(drivecontrols, false, *this, kName, "drivecontrols");
  particleson();
  MissionHost::constructionMissionComplete(*this, kName);
}

void TractorSuccess::particleson() {
  showRef(particles, true, *this, kName, "particles");
  showParkingPicture(*this, true);
  showRef(parkeffects, false, *this, kName, "parkeffects");
  invoke("particlesoff", kCelebrationSeconds);
}

void TractorSuccess::particlesoff() {
  showRef(particles, false, *this, kName, "particles");
  showParkingPicture(*this, false);
}

}  // namespace yw
