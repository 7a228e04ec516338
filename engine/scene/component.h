#pragma once
// Components: behaviour attached to a GameObject. Life cycle, in order:
//   onCreate -> onEnable -> onStart (before the first per-frame call)
//   -> onFixedStep / onUpdate / onLateUpdate / onGui each frame
//   -> onDisable -> onDestroy.
// Hooks are public virtuals so the engine can tell which ones a class overrides
// and only schedule those.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/routine.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class GameObject;
class Transform;
class Collider;
class Engine;
struct Collision;

class Component {
 public:
  Component() = default;
  // A copy (object copies) belongs to no object yet and carries no engine state.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  // Routines and delayed calls can start: enabled, on an active object (also
  // inside onCreate, before onEnable).
  bool canSchedule() const;
  bool destroyed() const { return !life_->alive || pendingDestroy_; }

  WeakRef<Component> weak() { return {this, life_}; }
  template <class T>
  WeakRef<T> weakAs(T* self) {
    return {self, life_};
  }

  // Hooks.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onFixedStep() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onGui() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*c*/) {}
  virtual void onCollisionExit(const Collision& /*c*/) {}
  virtual void onPreCull() {}
  virtual void onPreRender() {}
  virtual void onPostRender() {}

  // Routines; the first step runs before this returns.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  bool isRoutineRunning(RoutineId id) const;

  // Delayed calls of a named member, in scaled time. The name must have been
  // registered with registerMethod; an unknown name is logged once per call.
  void invoke(const std::string& name, float delay);
  void invokeRepeating(const std::string& name, float delay, float interval);
  void cancelInvoke();
  void cancelInvoke(const std::string& name);
  bool isInvoking(const std::string& name) const;
  bool isInvoking() const;

 protected:
  // Names a member for invoke(); register in the constructor. Member pointers,
  // not closures, so object copies keep working methods.
  template <class T>
  void registerMethod(std::string name, void (T::*fn)()) {
    addMethod(std::move(name), static_cast<void (Component::*)()>(fn));
  }

 private:
  void addMethod(std::string name, void (Component::*fn)());

  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
  struct Methods;
  std::shared_ptr<Methods> methods_;
  unsigned hooks_ = 0;  // which per-frame hooks the class overrides
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // enabled and active in hierarchy, onEnable delivered
  bool pendingDestroy_ = false;
  int listSlot_[4] = {-1, -1, -1, -1};
};

// The component's class name, without the engine's namespace:
// "yw::VehicleController" -> "VehicleController"; other namespaces stay.
std::string kindName(const Component& c);

}  // namespace yw
