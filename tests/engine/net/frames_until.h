#pragma once
// Steps frames until a condition holds or a wall-clock bound passes; for tests
// that wait on other threads (web requests, SDK completions).
#include <chrono>
#include <functional>
#include <thread>

#include "engine/scene/engine.h"

namespace yw::test {

inline bool framesUntil(Engine& engine, const std::function<bool()>& done, double maxSeconds = 5) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace yw::test
