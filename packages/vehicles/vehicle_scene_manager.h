#pragma once
// Keeps track of the vehicles in the scene and of the one the player drives.
//
// Listening: the manager subscribes to vehicle announcements when it is
// created. stopListening() (also its disable step) drops the subscription, so
// announcements are ignored; listenAgain() drops and repeats the subscription,
// so later announcements count again (enabling the manager does not).
// While it listens, an announced vehicle joins allVehicles() and, with
// registerFirstVehicleAsPlayer on, becomes the player's vehicle: the chase
// camera follows it and the driver's input goes to it.
//
// Camera views act on `chaseCamera`: drivingView() (chase), nextView() (chase,
// vehicle-mounted, top, ...), vehicleMountedView().
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class ChaseCamera;
class VehicleController;

class VehicleSceneManager : public Component {
 public:
  // ---- editor fields
  bool registerFirstVehicleAsPlayer = true;
  ChaseCamera* chaseCamera = nullptr;

  // The manager of the running scene, or null.
  static VehicleSceneManager* instance();

  void stopListening();
  void listenAgain();
  bool listening() const { return subscription_ != 0; }

  // Makes `v` the player's vehicle (null: nobody's).
  void registerPlayer(VehicleController* v);
  VehicleController* activePlayerVehicle() const { return player_.get(); }
  const std::vector<VehicleController*>& allVehicles() const { return vehicles_; }

  // 0 touch screen, 1 gyro, 2 steering wheel (VehicleSettings; survives scenes).
  void setMobileController(int type);
  int mobileController() const;

  void drivingView();
  void nextView();
  void vehicleMountedView();

  void onCreate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class VehicleController;
  void announced(VehicleController& v);
  void forget(VehicleController* v);
  void listen();
  ChaseCamera* camera(const char* view);

  int subscription_ = 0;
  std::vector<VehicleController*> vehicles_;
  WeakRef<VehicleController> player_;
};

}  // namespace yw
