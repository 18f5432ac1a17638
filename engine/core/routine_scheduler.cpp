#include "engine/core/routine_scheduler.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace engine {

namespace {
// Waits are given as floats and time adds up in doubles; a wait of 3 frames' worth must end on
// the third frame, not the fourth, so allow for the float's rounding.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

RoutineScheduler::~RoutineScheduler() { StopAll(); }

Coroutine RoutineScheduler::Start(ObjectId host, Routine routine) {
  auto state = std::allocate_shared<RoutineState>(BlockPoolAllocator<RoutineState>());
  state->handle = routine.Release();
  state->host = host;
  state->scheduler = this;
  state->handle.promise().state = state.get();
  routines_.push_back(state);
  Resume(*state);
  return Coroutine(state);
}

void RoutineScheduler::Stop(const Coroutine& routine) {
  if (routine.state() != nullptr && routine.state()->scheduler == this) Finish(*routine.state(), true);
}

void RoutineScheduler::StopHost(ObjectId host) {
  // Index loop: finishing a routine can never add to the list, but keep it safe anyway.
  for (std::size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i]->host == host) Finish(*routines_[i], true);
}

void RoutineScheduler::StopAll() {
  for (std::size_t i = 0; i < routines_.size(); ++i) Finish(*routines_[i], true);
  routines_.clear();
}

void RoutineScheduler::Finish(RoutineState& state, bool stopped) {
  if (state.done) return;
  state.done = true;
  state.stopped = stopped;
  state.condition = nullptr;
  state.awaited.reset();
  // A routine that stops itself is still on the stack; its frame goes once resume() returns.
  if (!state.running && state.handle) {
    state.handle.destroy();
    state.handle = nullptr;
  }
}

void RoutineScheduler::Resume(RoutineState& state) {
  if (state.done || !state.handle) return;
  state.wait = RoutineWait::None;
  state.condition = nullptr;
  state.awaited.reset();
  state.running = true;
  state.handle.resume();
  state.running = false;
  if (state.done) {
    // Stopped from inside its own resume: the frame can go now that it is off the stack.
    state.handle.destroy();
    state.handle = nullptr;
    return;
  }
  if (!state.handle.done()) return;
  Finish(state, false);
  // Whoever awaited this routine goes on at once, in the same pass.
  if (auto waiter = state.waiter.lock(); waiter != nullptr && !waiter->done && !waiter->running &&
                                         waiter->wait == RoutineWait::Routine && waiter->awaited.get() == &state)
    Resume(*waiter);
}

bool RoutineScheduler::WaitIsOver(RoutineState& state) const {
  const std::uint64_t frame = Time::frameCount();
  switch (state.wait) {
    case RoutineWait::NextFrame:
      return frame > state.frame;
    case RoutineWait::GameSeconds:
      return frame > state.frame && Time::time() + kTimeTolerance >= state.resumeAt;
    case RoutineWait::RealSeconds:
      return frame > state.frame && Time::unscaledTime() + kTimeTolerance >= state.resumeAt;
    case RoutineWait::Until:
      return frame > state.frame && state.condition && state.condition();
    case RoutineWait::While:
      return frame > state.frame && !(state.condition && state.condition());
    case RoutineWait::Routine:
      // Normally woken by the awaited routine itself; this covers a target that was stopped.
      return state.awaited == nullptr || state.awaited->done;
    case RoutineWait::EndOfFrame:
    case RoutineWait::None:
      return false;
  }
  return false;
}

void RoutineScheduler::ResumeFrameWaits() {
  // Routines started during this pass already ran to their first wait; leave them for later.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<RoutineState> state = routines_[i];
    if (!state->done && !state->running && WaitIsOver(*state)) Resume(*state);
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  ++endOfFramePasses_;
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<RoutineState> state = routines_[i];
    if (!state->done && !state->running && state->wait == RoutineWait::EndOfFrame &&
        state->endOfFramePass < endOfFramePasses_)
      Resume(*state);
  }
}

void RoutineScheduler::Sweep() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->done; }),
                  routines_.end());
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; }));
}

}  // namespace engine
