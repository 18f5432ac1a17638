/*
 * Turns each co_await in a routine into a record in its RoutineState, which the scheduler later
 * checks to decide when to resume. The waits themselves resume nothing. Every wait reaches the
 * state through the promise, so RoutineScheduler::Start links the two before the body first runs.
 */
#include "engine/core/routine.hpp"

#include <exception>

#include <spdlog/spdlog.h>

#include "engine/core/routine_scheduler.hpp"
#include "engine/core/time.hpp"

namespace engine {

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace {

RoutineState& Begin(std::coroutine_handle<RoutinePromise> h, RoutineWait wait) {
  RoutineState& s = *h.promise().state;
  s.wait = wait;
  s.frame = Time::frameCount();
  // A wait begun during end-of-frame pass 4 stores 4, so that pass skips it and pass 5 resumes it.
  s.endOfFramePass = s.scheduler->endOfFramePasses();
  return s;
}

}  // namespace

void NextFrame::await_suspend(std::coroutine_handle<RoutinePromise> h) const { Begin(h, RoutineWait::NextFrame); }

void EndOfFrame::await_suspend(std::coroutine_handle<RoutinePromise> h) const { Begin(h, RoutineWait::EndOfFrame); }

void WaitForSeconds::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
  Begin(h, RoutineWait::GameSeconds).resumeAt = Time::time() + static_cast<double>(seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<RoutinePromise> h) const {
  Begin(h, RoutineWait::RealSeconds).resumeAt = Time::unscaledTime() + static_cast<double>(seconds);
}

void WaitUntil::await_suspend(std::coroutine_handle<RoutinePromise> h) {
  Begin(h, RoutineWait::Until).condition = std::move(condition);
}

void WaitWhile::await_suspend(std::coroutine_handle<RoutinePromise> h) {
  Begin(h, RoutineWait::While).condition = std::move(condition);
}

void RoutineAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
  RoutineState& s = Begin(h, RoutineWait::Routine);
  s.awaited = target;
  // The back link is weak because `awaited` already owns the target; two owning links would keep
  // both states alive.
  target->waiter = s.weak_from_this();
}

// Returning normally lets the coroutine reach its final suspend, so a waiting routine still wakes,
// without seeing the error.
void RoutinePromise::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    spdlog::error("a routine ended with an error: {}", e.what());
  } catch (...) {
    spdlog::error("a routine ended with an unknown error");
  }
}

RoutineAwaiter RoutinePromise::await_transform(Routine child) {
  // Start runs the child to its first wait; if it finishes there, await_ready is true and the
  // parent never suspends.
  Coroutine started = state->scheduler->Start(state->host, std::move(child));
  return RoutineAwaiter{started.state()};
}

}  // namespace engine
