/*
 * Runs position and rotation tweens from a pool of reusable slots. The creating calls take a slot
 * through add and then fill in its poses; preUpdate computes each pose from the elapsed scaled
 * time, and end frees the slot. A handle holds a system serial, a slot index and a generation, and
 * find rejects it once the slot has moved on.
 */
#include "packages/tween/tween_system.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/transform.h"

namespace yw {
namespace {
TweenSystem* g_system = nullptr;
// Incremented before use, so the first system gets 1 and a default handle, with serial 0, matches
// none. Handles from an earlier system fail the same way.
std::uint64_t g_serial = 0;

float ease(Ease e, float t) {
  switch (e) {
    case Ease::InOutSine:
      // Maps 0, 0.5 and 1 to 0, 0.5 and 1, with the slope falling to zero at both ends.
      return 0.5f - 0.5f * std::cos(t * 3.14159265f);
    case Ease::Linear:
      break;
  }
  return t;
}
}  // namespace

TweenSystem::TweenSystem() : serial_(++g_serial) {
  slots_.reserve(32);
  free_.reserve(32);
  g_system = this;
}

TweenSystem::~TweenSystem() {
  // A newer system may have taken over the pointer; only its current owner may clear it.
  if (g_system == this) g_system = nullptr;
}

TweenSystem* TweenSystem::get() {
  if (g_system) return g_system;
  if (!Engine::exists()) {
    log::error("Tween: no engine is running; the tween is ignored");
    return nullptr;
  }
  Engine& engine = Engine::current();
  // The constructor sets g_system, so further calls find this system even before the engine owns
  // it.
  auto sys = std::make_unique<TweenSystem>();
  TweenSystem* raw = sys.get();
  if (!engine.inFrame()) {
    engine.addSubsystem(std::move(sys));
  } else {
    // The engine may be walking its subsystem list right now (a button handler,
    // a trigger callback): join it at the end of the frame. Progress is read
    // from the scaled clock, so the frame in between is not lost.
    auto holder = std::make_shared<std::unique_ptr<TweenSystem>>(std::move(sys));
    engine.atEndOfFrame([holder] { Engine::current().addSubsystem(std::move(*holder)); });
  }
  return raw;
}

Tween TweenSystem::add(Transform& t, Kind kind, float seconds, Ease e, const char* what) {
  if (!std::isfinite(seconds) || seconds < 0) {
    log::warning(std::string("Tween: ") + what + " of '" + t.gameObject().name() +
                 "' has an invalid duration (" + std::to_string(seconds) + "); it lands at once");
    seconds = 0;
  }
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = std::uint32_t(slots_.size());
    slots_.emplace_back();
  }
  // The generation is left as end raised it; resetting it would let old handles match the new
  // tween.
  Slot& s = slots_[index];
  s.object = t.gameObject().weak();
  s.kind = kind;
  s.ease = e;
  s.live = true;
  s.start = Engine::current().time();
  s.duration = seconds;
  s.done = nullptr;
  ++active_;
  return Tween(serial_, index, s.generation);
}

TweenSystem::Slot* TweenSystem::find(const Tween& h) {
  if (h.system_ != serial_ || h.slot_ >= slots_.size()) return nullptr;
  Slot& s = slots_[h.slot_];
  return s.live && s.generation == h.generation_ ? &s : nullptr;
}

void TweenSystem::end(std::uint32_t index) {
  Slot& s = slots_[index];
  s.live = false;
  // Outdates every handle to this use of the slot: one made with generation 0 no longer matches 1.
  ++s.generation;
  s.object.reset();
  s.done = nullptr;
  free_.push_back(index);
  --active_;
}

void TweenSystem::preUpdate() {
  if (active_ == 0) return;
  const double now = Engine::current().time();
  // Index loop: a callback may start tweens and grow the slot list.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].live) continue;
    Slot& s = slots_[i];
    GameObject* obj = s.object.get();
    if (!obj || obj->destroyed()) {
      end(i);
      continue;
    }
    Transform& t = obj->transform();
    const double elapsed = now - s.start;
    // Summed float frame times fall a hair short of round durations.
    const bool finished = elapsed >= s.duration - 1e-6;
    if (finished) {
      if (s.kind == Kind::Move)
        t.setLocalPosition(s.toPos);
      else
        t.setLocalRotation(s.toRot);
      // The callback is moved out and the slot ended before the call, because the callback may
      // start a tween that reuses this slot or reallocates slots_. s must not be touched
      // afterwards.
      std::function<void()> done = std::move(s.done);
      end(i);
      if (done) done();
      continue;
    }
    // A zero duration has already finished above, so this does not divide by zero. At 0.5 s of 2 s
    // the linear factor is 0.25.
    const float k = ease(s.ease, float(elapsed / s.duration));
    if (s.kind == Kind::Move)
      t.setLocalPosition(s.fromPos + (s.toPos - s.fromPos) * k);
    else
      t.setLocalRotation(math::slerp(s.fromRot, s.toRot, k));
  }
}

// ---- handle ------------------------------------------------------------------

Tween Tween::moveLocal(Transform& t, const Vec3& target, float seconds, Ease e) {
  TweenSystem* sys = TweenSystem::get();
  if (!sys) return {};
  Tween h = sys->add(t, TweenSystem::Kind::Move, seconds, e, "move");
  // Looked up after add, which may have reallocated slots_.
  TweenSystem::Slot& s = sys->slots_[h.slot_];
  s.fromPos = t.localPosition();
  s.toPos = target;
  return h;
}

Tween Tween::rotateLocal(Transform& t, const Vec3& targetDeg, float seconds, Ease e) {
  TweenSystem* sys = TweenSystem::get();
  if (!sys) return {};
  Tween h = sys->add(t, TweenSystem::Kind::Rotate, seconds, e, "rotation");
  TweenSystem::Slot& s = sys->slots_[h.slot_];
  s.fromRot = t.localRotation();
  s.toRot = math::euler(targetDeg);
  return h;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  // Reads g_system rather than calling get, so using an old handle does not create a system.
  if (TweenSystem* sys = g_system)
    if (auto* s = sys->find(*this)) s->done = std::move(fn);
  return *this;
}

void Tween::cancel() {
  if (TweenSystem* sys = g_system)
    if (sys->find(*this)) sys->end(slot_);
}

bool Tween::running() const {
  TweenSystem* sys = g_system;
  return sys && sys->find(*this) != nullptr;
}

}  // namespace yw
