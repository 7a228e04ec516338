/*
 * Connects a component to its owner and the engine: enabling updates the local flags and tells the
 * engine, while routines and delayed calls are passed on with the component as their key. Named
 * calls go through a table of member pointers that copies share until one of them registers
 * another name. Most of these calls need a current engine.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace yw {

struct Component::Methods {
  std::unordered_map<std::string, void (Component::*)()> byName;
};

// Only the method table and enabled flag are copied. The rest takes its defaults, including a
// fresh life token, so weak references to the source don't follow the copy.
Component::Component(const Component& other) : methods_(other.methods_), enabled_(other.enabled_) {}

// Weak references share this token and can outlive the component, so the flag tells them it has
// gone.
Component::~Component() { life_->alive = false; }

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return live_; }

// Doesn't test live_, which is still false during onCreate, when scheduling is already allowed.
bool Component::canSchedule() const {
  return owner_ && enabled_ && !pendingDestroy_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!owner_ || !created_) return;  // activation picks the flag up
  Engine& e = Engine::current();
  if (on && owner_->activeInHierarchy() && !live_) {
    // Set before onEnable runs, so isActiveAndEnabled is already true inside the hook.
    live_ = true;
    e.componentBecameLive(this);
    onEnable();
  } else if (!on && live_) {
    e.componentLeftLive(this);  // delivers onDisable
  }
}

void Component::addMethod(std::string name, void (Component::*fn)()) {
  // Copy on write: a table shared with another component is cloned first, so the new name doesn't
  // appear in the other one.
  if (!methods_ || methods_.use_count() > 1) {
    auto copy = std::make_shared<Methods>();
    if (methods_) *copy = *methods_;
    methods_ = std::move(copy);
  }
  methods_->byName[std::move(name)] = fn;
}

RoutineId Component::startRoutine(Routine routine) { return Engine::current().startRoutine(this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { Engine::current().stopRoutine(this, id); }
void Component::stopAllRoutines() { Engine::current().stopRoutines(this); }
bool Component::isRoutineRunning(RoutineId id) const { return Engine::current().routineRunning(id); }

// The interval of -1 stands for a call that doesn't repeat.
void Component::invoke(const std::string& name, float delay) { invokeRepeating(name, delay, -1); }

void Component::invokeRepeating(const std::string& name, float delay, float interval) {
  void (Component::*fn)() = nullptr;
  if (methods_) {
    auto it = methods_->byName.find(name);
    if (it != methods_->byName.end()) fn = it->second;
  }
  // Tested before canSchedule, so an unknown name is logged even on a disabled component.
  if (!fn) {
    log::error("invoke: " + (owner_ ? owner_->name() : std::string("?")) + " has no method named \"" + name + "\"");
    return;
  }
  // Delayed calls belong to an enabled component on an active object (its
  // onCreate counts); disabling cancels them.
  if (!canSchedule()) return;
  // The member pointer is looked up now, so registering the name again later doesn't change a call
  // already queued.
  Engine::current().invoke(this, name, delay, interval, [this, fn] { (this->*fn)(); });
}

// A null name covers every delayed call of this component; the overload below passes one name.
void Component::cancelInvoke() { Engine::current().cancelInvoke(this, nullptr); }
void Component::cancelInvoke(const std::string& name) { Engine::current().cancelInvoke(this, &name); }
bool Component::isInvoking(const std::string& name) const { return Engine::current().isInvoking(this, &name); }
bool Component::isInvoking() const { return Engine::current().isInvoking(this, nullptr); }

std::string kindName(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  if (name.rfind("yw::", 0) == 0) name.erase(0, 4);
  return name;
}

}  // namespace yw
