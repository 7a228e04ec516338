#pragma once
// The SDK's run-on-the-main-thread queue. Any thread may post; the actions run
// on the main thread during the next frame update (the pump subsystem drains it
// in the subsystems' preUpdate). Actions posted while a drain runs wait for the
// next frame, so a chain of hand-overs advances one action per frame.
#include <cstddef>
#include <functional>

#include "engine/scene/engine.h"

namespace yw::ads {

class MainThreadQueue {
 public:
  static void post(std::function<void()> action);
  // Runs the actions queued before the call; returns how many ran.
  static int drain();
  static std::size_t pending();
  static void clear();
};

// Drains the queue once per frame (first raising the network's events when it
// delivers each frame).
class MainThreadPump : public Subsystem {
 public:
  int order() const override { return -20; }  // before UI events and tweens
  void preUpdate() override;
};

}  // namespace yw::ads
