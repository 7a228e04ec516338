#pragma once
// Drives every tween once per frame, before the per-frame callbacks. Created on
// first use and owned by the engine; slots are reused so a running game does not
// allocate per frame (only a tween's creation may, for its callback).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/tween/tween.h"

namespace yw {

class TweenSystem : public Subsystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  // The current engine's system, created on first use; null without an engine.
  static TweenSystem* get();

  int order() const override { return 50; }  // after UI events, which may start tweens
  void preUpdate() override;

  int activeCount() const { return active_; }

 private:
  friend class Tween;
  enum class Kind : std::uint8_t { Move, Rotate };
  struct Slot {
    WeakRef<GameObject> object;
    Kind kind = Kind::Move;
    Ease ease = Ease::Linear;
    bool live = false;
    std::uint32_t generation = 0;
    double start = 0;
    double duration = 0;
    Vec3 fromPos{0}, toPos{0};
    Quat fromRot{1, 0, 0, 0}, toRot{1, 0, 0, 0};
    std::function<void()> done;
  };

  Tween add(Transform& t, Kind kind, float seconds, Ease ease, const char* what);
  Slot* find(const Tween& h);
  void end(std::uint32_t index);

  std::uint64_t serial_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  int active_ = 0;
};

}  // namespace yw
