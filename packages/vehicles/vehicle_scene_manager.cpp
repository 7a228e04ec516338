/*
 * Collects announced vehicles and decides which one is the player's. An announcement arrives
 * through the subscription, adds the vehicle to the list and may pass it to registerPlayer(),
 * which moves the player flag and retargets the chase camera. A vehicle being destroyed calls
 * forget() through the global instance. The view methods forward to the chase camera, or log a
 * warning when none is set.
 */
#include "packages/vehicles/vehicle_scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_settings.h"

namespace yw {
namespace {
VehicleSceneManager* g_instance = nullptr;
}

VehicleSceneManager* VehicleSceneManager::instance() { return g_instance; }

void VehicleSceneManager::onCreate() {
  if (g_instance && g_instance != this)
    log::warning("VehicleSceneManager on '" + gameObject().name() + "': a second manager replaces the one on '" +
                 g_instance->gameObject().name() + "'");
  g_instance = this;
  vehicles_.reserve(8);
  listen();
}

void VehicleSceneManager::onDisable() { stopListening(); }

void VehicleSceneManager::onDestroy() {
  stopListening();
  // Without this the vehicle would go on reading the driver's input with no manager to release it.
  if (VehicleController* p = player_.get()) p->setPlayer(false);
  if (g_instance == this) g_instance = nullptr;
}

void VehicleSceneManager::listen() {
  // The callback captures this, so the subscription must end before the manager does; onDisable
  // and onDestroy both drop it.
  subscription_ = VehicleController::subscribe([this](VehicleController& v) { announced(v); });
}

void VehicleSceneManager::stopListening() {
  if (subscription_) VehicleController::unsubscribe(subscription_);
  subscription_ = 0;
}

void VehicleSceneManager::listenAgain() {
  // Dropping the old subscription first keeps a repeated call from delivering each announcement
  // twice.
  stopListening();
  listen();
}

void VehicleSceneManager::announced(VehicleController& v) {
  // A vehicle is announced again each time it is enabled, so it may be listed already.
  if (std::find(vehicles_.begin(), vehicles_.end(), &v) == vehicles_.end()) vehicles_.push_back(&v);
  // With the flag on, the latest announcement wins: after A and then B, the player drives B.
  if (registerFirstVehicleAsPlayer) registerPlayer(&v);
}

void VehicleSceneManager::forget(VehicleController* v) {
  vehicles_.erase(std::remove(vehicles_.begin(), vehicles_.end(), v), vehicles_.end());
  if (player_.get() == v) {
    player_.reset();
    if (chaseCamera) chaseCamera->setTarget(nullptr);
  }
}

void VehicleSceneManager::registerPlayer(VehicleController* v) {
  VehicleController* old = player_.get();
  // Registering the same vehicle again must not retarget the camera, which would make it snap.
  if (old == v) return;
  // The old vehicle loses the flag before the new one gets it, so the driver's input does not feed
  // both.
  if (old) old->setPlayer(false);
  player_ = v ? v->weakAs(v) : WeakRef<VehicleController>{};
  if (v) v->setPlayer(true);
  if (chaseCamera) chaseCamera->setTarget(v);
}

void VehicleSceneManager::setMobileController(int type) { VehicleSettings::setMobileController(type); }

int VehicleSceneManager::mobileController() const { return int(VehicleSettings::mobileController()); }

ChaseCamera* VehicleSceneManager::camera(const char* view) {
  if (!chaseCamera)
    log::warning("VehicleSceneManager on '" + gameObject().name() + "': chaseCamera is not set; no " + view);
  return chaseCamera;
}

void VehicleSceneManager::drivingView() {
  if (ChaseCamera* c = camera("driving view")) c->setView(ChaseCamera::View::Chase);
}

void VehicleSceneManager::nextView() {
  if (ChaseCamera* c = camera("next view")) c->nextView();
}

void VehicleSceneManager::vehicleMountedView() {
  if (ChaseCamera* c = camera("vehicle-mounted view")) c->setView(ChaseCamera::View::VehicleMounted);
}

}  // namespace yw
