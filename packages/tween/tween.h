#pragma once
// Local move and local rotation of a transform over a duration in scaled time.
//
//   Tween::moveLocal(rig, {0, 4, -10}, 3.0f).onComplete([this] { handBack(); });
//
// Contract:
// - The transform lands exactly on the target when the duration has passed
//   (measured on the engine's scaled clock, so time scale 0 freezes it), then the
//   completion callback runs once.
// - The start pose is the transform's local pose when the tween is created.
// - A tween whose object is destroyed ends silently: no callback.
// - Tweens keep running while their object is inactive.
// - Several tweens may drive one transform; the one updated last wins each frame.
// - A handle outlives its tween safely: on an ended tween every call is a no-op.
#include <cstdint>
#include <functional>

#include "engine/core/math.h"

namespace yw {

class Transform;

enum class Ease { Linear, InOutSine };

class Tween {
 public:
  Tween() = default;

  // Local position to `target` over `seconds`. A negative or non-finite
  // duration is logged and treated as 0 (lands at the next frame).
  static Tween moveLocal(Transform& t, const Vec3& target, float seconds, Ease ease = Ease::Linear);
  // Local rotation to the Euler angles `targetDeg` (the engine's z-x-y order),
  // turning the shortest way.
  static Tween rotateLocal(Transform& t, const Vec3& targetDeg, float seconds, Ease ease = Ease::Linear);

  // Replaces the completion callback. Returns *this to chain on the creating call.
  Tween& onComplete(std::function<void()> fn);
  // Ends the tween where it is, without calling back.
  void cancel();
  bool running() const;

 private:
  friend class TweenSystem;
  Tween(std::uint64_t system, std::uint32_t slot, std::uint32_t generation)
      : system_(system), slot_(slot), generation_(generation) {}
  std::uint64_t system_ = 0;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace yw
