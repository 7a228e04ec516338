/*
 * Sets the drive, kinematic and freeze states of machines and turns transforms for tipping. The
 * three setters share one lookup, which logs a missing object or component and gives null, and the
 * setter then does nothing. An EulerTurn has to be stepped once a frame, since each step adds that
 * frame's delta time.
 */
#include "game/missions/MachineState.h"

#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/core/SceneRefs.h"
#include "packages/vehicles/vehicle_controller.h"

namespace yw {

namespace {

// Two checks let the log tell an unset field from an object without the component: a field named
// truck is reported either as truck or as truck's Rigidbody.
template <class T>
T* own(GameObject* obj, const Component& who, std::string_view component, std::string_view field, const char* what,
       const char* step) {
  if (!refSet(obj, who, component, field, step)) return nullptr;
  T* c = obj->getComponent<T>();
  return refSet(c, who, component, std::string(field) + what, step) ? c : nullptr;
}

}  // namespace

void setDriven(GameObject* obj, bool on, const Component& who, std::string_view component, std::string_view field) {
  if (auto* v = own<VehicleController>(obj, who, component, field, "'s VehicleController",
                                       on ? "driving it" : "parking it"))
    v->setEnabled(on);
}

void setKinematic(GameObject* obj, bool on, const Component& who, std::string_view component,
                  std::string_view field) {
  if (auto* b = own<Rigidbody>(obj, who, component, field, "'s Rigidbody",
                               on ? "making it kinematic" : "making it dynamic"))
    b->setIsKinematic(on);
}

void setFrozen(GameObject* obj, bool on, const Component& who, std::string_view component, std::string_view field) {
  // Freeing clears all constraints, so axes that were locked singly before freezing are not
  // restored.
  if (auto* b = own<Rigidbody>(obj, who, component, field, "'s Rigidbody", on ? "freezing it" : "freeing it"))
    b->setConstraints(on ? Rigidbody::kFreezeAll : 0);
}

EulerTurn::EulerTurn(Transform& t, Vec3 delta, float time)
    : t_(t), start_(t.eulerAngles()), end_(t.eulerAngles() + delta), time_(time) {}

bool EulerTurn::step() {
  // Tested before the time is added, so the frame that reaches the end pose still returns true and
  // the next call returns false. With time 1 and frames of 0.4 the fractions are 0.4, 0.8, then
  // 1.2 clamped to 1.
  if (elapsed_ >= time_) return false;
  elapsed_ += time::deltaTime();
  t_.setEulerAngles(start_ + (end_ - start_) * math::clamp01(time_ > 0 ? elapsed_ / time_ : 1.0f));
  return true;
}

bool dumpTruckParts(GameObject* local, const Component& who, std::string_view component, std::string_view field,
                    Transform*& door, Transform*& body) {
  if (!refSet(local, who, component, field, "unloading")) return false;
  door = local->transform().find("Door");
  body = local->transform().find("BackBody");
  const std::string f(field);
  // Stops at the first missing child, so with both absent just Door is logged. The out pointers
  // have been written by then even when the result is false.
  return refSet(door, who, component, f + "'s child Door", "unloading") &&
         refSet(body, who, component, f + "'s child BackBody", "unloading");
}

}  // namespace yw
