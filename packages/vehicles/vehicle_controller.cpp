/*
 * Runs a vehicle's WheelRig from four input fields, which the driver fills for the player's
 * vehicle and code fills otherwise. onUpdate gathers inputs and runs the hooks, onFixedStep passes
 * the result to the rig, and onLateUpdate syncs the visuals. Function-local registries shared by
 * the controllers hold listeners, hooks and the created vehicles. Enabling queues an announcement
 * for the end of the frame; destruction removes the vehicle from the registry and the scene
 * manager.
 */
#include "packages/vehicles/vehicle_controller.h"

#include <algorithm>

#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/driver_input.h"
#include "packages/vehicles/vehicle_scene_manager.h"

namespace yw {
namespace {

template <class Fn>
struct Registry {
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> entries;
  // Ids start at 1 and are not reused, which leaves 0 free to mean no subscription.
  int next = 1;
  int add(Fn fn) {
    entries.push_back({next, std::move(fn)});
    return next++;
  }
  void remove(int id) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }),
                  entries.end());
  }
};

Registry<VehicleController::Listener>& listeners() {
  // Built on first use, so subscribing does not depend on the order in which static objects are
  // initialised.
  static Registry<VehicleController::Listener> r;
  return r;
}
Registry<VehicleController::UpdateHook>& hooks() {
  static Registry<VehicleController::UpdateHook> r;
  return r;
}
// Every controller alive, in creation order.
std::vector<VehicleController*>& all() {
  static std::vector<VehicleController*> v;
  return v;
}

}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

// The rig, the player flag and the driver's hand brake are not copied: a copy builds its own rig
// in onCreate and starts as nobody's vehicle.
VehicleController::VehicleController(const VehicleController& other)
    : Component(other),
      wheels(other.wheels),
      tuning(other.tuning),
      cameraMount(other.cameraMount),
      externalControl(other.externalControl),
      gasInput(other.gasInput),
      brakeInput(other.brakeInput),
      steerInput(other.steerInput),
      handbrakeInput(other.handbrakeInput) {}

void VehicleController::explore(FieldSink& f) {
  f.readOnly("player", isPlayer_);
  f.readOnly("speed", speed());
  f.field("externalControl", externalControl);
  f.field("gasInput", gasInput);
  f.field("brakeInput", brakeInput);
  f.field("steerInput", steerInput);
  f.field("handbrakeInput", handbrakeInput);
}

void VehicleController::onCreate() {
  all().push_back(this);
  rig_ = std::make_unique<WheelRig>();
  rig_->build(gameObject(), wheels, tuning, "VehicleController");
}

void VehicleController::onEnable() {
  if (rig_ && rig_->ready()) rig_->setAwake(true);
  // Announced at the end of the frame, if still enabled and shown by then.
  WeakRef<VehicleController> self = weakAs(this);
  // The vehicle may be destroyed before the frame ends, so the callback holds a weak reference and
  // looks it up again.
  Engine::current().atEndOfFrame([self] {
    VehicleController* v = self.get();
    if (!v || !v->isActiveAndEnabled()) return;
    // Listeners may subscribe or unsubscribe while being told; walk a snapshot by id.
    auto& reg = listeners();
    // Entries are stored in rising id order, so the first id at or above this mark was added
    // during the walk, and it waits for the next announcement.
    const int last = reg.next;
    for (size_t i = 0; i < reg.entries.size(); ++i) {
      if (reg.entries[i].id >= last) break;
      // Copied because a listener that unsubscribes itself, or adds another, changes the vector
      // that holds the original.
      const auto fn = reg.entries[i].fn;
      fn(*v);
    }
  });
}

void VehicleController::onDisable() { park(); }

void VehicleController::onDestroy() {
  auto& v = all();
  // The registry holds raw pointers, and findFirstActive() would otherwise follow one to a dead
  // controller.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  if (VehicleSceneManager* m = VehicleSceneManager::instance()) m->forget(this);
  rig_.reset();
}

void VehicleController::park() {
  if (!rig_ || !rig_->ready()) return;
  rig_->park();
  rig_->setAwake(false);
}

void VehicleController::onUpdate() {
  if (isPlayer_ && !externalControl) {
    const VehicleInputs in = DriverInput::read();
    gasInput = in.gas;
    brakeInput = in.brake;
    steerInput = in.steer;
    driverHandbrake_ = in.handbrake;
    // A hand brake set by code holds until the driver pulls away.
    if (in.gas >= 0.1f) handbrakeInput = 0;
  }
  // Hooks run for player and other vehicles alike, and what they write to the inputs is what the
  // next applyDrive() uses.
  for (auto& h : hooks().entries) h.fn(*this);
}

void VehicleController::onFixedStep() { applyDrive(); }

void VehicleController::applyDrive() {
  if (!rig_ || !rig_->ready()) return;
  // The stronger hand brake wins: 10 set by code outweighs 1 from the key, and releasing the key
  // does not drop a brake set by code.
  rig_->drivePedals(steerInput, gasInput, brakeInput, std::max(handbrakeInput, driverHandbrake_));
}

void VehicleController::onLateUpdate() {
  if (rig_ && rig_->ready()) rig_->syncVisuals();
}

int VehicleController::wheelCount() const { return rig_ ? rig_->wheelCount() : 0; }

float VehicleController::wheelSpeed(int wheel) const { return rig_ ? rig_->wheelSpeed(wheel) : 0.0f; }

float VehicleController::frontLeftWheelSpeed() const { return rig_ ? rig_->wheelSpeed(rig_->frontLeft()) : 0.0f; }

float VehicleController::speed() const { return rig_ ? rig_->speed() : 0.0f; }

bool VehicleController::hasWheels() const { return rig_ && rig_->ready(); }

Rigidbody* VehicleController::rigidbody() const {
  // Without a rig body, for example before onCreate, the object's own component is looked up.
  return rig_ && rig_->body() ? rig_->body() : gameObject().getComponent<Rigidbody>();
}

VehicleController* VehicleController::findFirstActive() {
  // A destroyed controller is skipped even while it is still in the registry.
  for (VehicleController* v : all())
    if (!v->destroyed() && v->gameObject().activeInHierarchy()) return v;
  return nullptr;
}

int VehicleController::subscribe(Listener fn) { return listeners().add(std::move(fn)); }
void VehicleController::unsubscribe(int id) { listeners().remove(id); }
int VehicleController::addUpdateHook(UpdateHook fn) { return hooks().add(std::move(fn)); }
void VehicleController::removeUpdateHook(int id) { hooks().remove(id); }

}  // namespace yw
