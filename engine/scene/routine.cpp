/*
 * Moves ownership of a coroutine frame between Routine objects and, at each co_await, records in
 * its promise what the wait depends on.
 */
#include "engine/scene/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace yw {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception in flight so that its type can be told apart.
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("routine ended by exception: ") + e.what());
  } catch (...) {
    log::error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // Destroys the frame held so far, which would otherwise leak.
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto& p = h.promise();
  Engine& e = Engine::current();
  p.wait = kind;
  // Suspended between frames: the next frame counts as the next one.
  p.suspendedFrame = e.inFrame() ? e.frameCount() : e.frameCount() - 1;
  p.condition = std::move(condition);
  // Stored as an absolute deadline: seconds(2) at time 10 gives 12.
  if (kind == RoutineWait::ScaledSeconds) p.resumeAt = e.time() + amount;
  if (kind == RoutineWait::RealSeconds) p.resumeAt = e.unscaledTime() + amount;
}

}  // namespace yw
