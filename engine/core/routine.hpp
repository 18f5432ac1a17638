#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/block_pool.hpp"
#include "engine/core/object.hpp"

namespace engine {

struct RoutinePromise;
class RoutineScheduler;

// What a suspended routine is waiting for.
enum class RoutineWait : std::uint8_t { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, While, Routine };

// Book-keeping of one started routine, shared by the scheduler and the Coroutine handles.
// Owns the coroutine frame once started.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<RoutinePromise> handle;
  ObjectId host;
  RoutineScheduler* scheduler = nullptr;
  RoutineWait wait = RoutineWait::None;
  std::uint64_t frame = 0;             // frame in which the current wait began
  std::uint64_t endOfFramePass = 0;    // end-of-frame passes seen when the wait began
  double resumeAt = 0.0;               // game or real time at which a timed wait ends
  std::function<bool()> condition;     // for Until / While
  std::shared_ptr<RoutineState> awaited;  // the routine this one waits for
  std::weak_ptr<RoutineState> waiter;     // the routine waiting for this one
  bool done = false;     // finished or stopped: never resumes again
  bool stopped = false;  // ended by a stop rather than by finishing
  bool running = false;  // inside resume() right now

  ~RoutineState();
};

// The value of a routine function (a coroutine): `Routine Fly() { co_await NextFrame{}; }`.
// Nothing runs until it is started with Component::StartCoroutine or awaited by another routine.
class [[nodiscard]] Routine {
 public:
  using promise_type = RoutinePromise;

  explicit Routine(std::coroutine_handle<RoutinePromise> handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // Destroys the frame of a routine that was never started.
  ~Routine();
  // Hands the frame over to the scheduler.
  std::coroutine_handle<RoutinePromise> Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  std::coroutine_handle<RoutinePromise> handle_;
};

// A handle to a started routine. Empty when the start was refused.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

  // True while the routine can still resume.
  bool IsRunning() const { return state_ != nullptr && !state_->done; }
  // True once it finished or was stopped.
  bool IsDone() const { return state_ == nullptr || state_->done; }
  // True when it was ended by a stop.
  bool WasStopped() const { return state_ != nullptr && state_->stopped; }
  explicit operator bool() const { return state_ != nullptr; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

// Resumes after the next frame's Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after drawing (at the end of the next frame if already there).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
  void await_resume() const noexcept {}
};

// Resumes after Update once `seconds` of game (scaled) time have passed; never the same frame.
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
  void await_resume() const noexcept {}
};

// As WaitForSeconds, in real time: runs on while the game is paused or slowed.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h) const;
  void await_resume() const noexcept {}
};

// Resumes after Update of the first later frame on which the condition is true.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h);
  void await_resume() const noexcept {}
};

// Resumes after Update of the first later frame on which the condition is false.
struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h);
  void await_resume() const noexcept {}
};

// Waits for another routine; made by awaiting a Routine (started on the same host) or a Coroutine.
struct RoutineAwaiter {
  std::shared_ptr<RoutineState> target;
  bool await_ready() const noexcept { return target == nullptr || target->done; }
  void await_suspend(std::coroutine_handle<RoutinePromise> h);
  void await_resume() const noexcept {}
};

struct RoutinePromise {
  RoutineState* state = nullptr;

  // Frames come from the block pool: routines start and end every frame (bursts, timers,
  // list changes), and recycled frames keep that free of heap allocations.
  static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
  static void operator delete(void* frame, std::size_t bytes) noexcept { BlockPool::Free(frame, bytes); }

  Routine get_return_object() { return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  // Logs the error; the routine then counts as finished.
  void unhandled_exception();

  // Awaiting a Routine starts it at once on this routine's host and waits for its end.
  RoutineAwaiter await_transform(Routine child);
  // Awaiting a started routine waits for its end.
  RoutineAwaiter await_transform(const Coroutine& started) { return RoutineAwaiter{started.state()}; }
  template <class Awaitable>
    requires(!std::is_same_v<std::remove_cvref_t<Awaitable>, Coroutine> &&
             !std::is_same_v<std::remove_cvref_t<Awaitable>, Routine>)
  Awaitable&& await_transform(Awaitable&& awaitable) {
    return std::forward<Awaitable>(awaitable);
  }
};

}  // namespace engine
