#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine.
//
//   Routine Fade() { while (a > 0) { a -= 0.1f; co_await nextFrame(); } }
//   startRoutine(Fade());
//
// The first step runs at once inside startRoutine. Awaitables: nextFrame(),
// endOfFrame(), seconds(s) (scaled time), realSeconds(s) (unscaled), until(pred).
// A routine stops when it returns, when stopped by handle, or when its component
// is disabled or destroyed; stopping destroys the coroutine frame, so locals'
// destructors run (a guard held by the routine is released).
#include <coroutine>
#include <cstdint>
#include <functional>

namespace yw {

class Component;

enum class RoutineWait { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Condition };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0;
    std::function<bool()> condition;
    long long suspendedFrame = -1;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Identifies a started routine; reads as not running once it ended or was stopped.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait kind;
  double amount = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter nextFrame() { return {RoutineWait::NextFrame, 0, {}}; }
inline detail::WaitAwaiter endOfFrame() { return {RoutineWait::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter seconds(double s) { return {RoutineWait::ScaledSeconds, s, {}}; }
inline detail::WaitAwaiter realSeconds(double s) { return {RoutineWait::RealSeconds, s, {}}; }
inline detail::WaitAwaiter until(std::function<bool()> pred) {
  return {RoutineWait::Condition, 0, std::move(pred)};
}

}  // namespace yw
