#include "profile/true_time.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/time.hpp"

namespace game {

namespace {

struct ClockState {
  std::vector<std::shared_ptr<ScheduledTask>> tasks;
  std::vector<std::shared_ptr<ScheduledTask>> unscheduledTasks;
  std::optional<DateTime> now;
  // Tasks registered before the clock was known, scheduled once it is; one per id.
  std::vector<std::shared_ptr<ScheduledTask>> waiting;
  TrueTime::DeviceClock deviceClock;
  engine::Ref<TrueTime> driver;
};

ClockState& State() {
  static ClockState state;
  return state;
}

}  // namespace

TrueTime* TrueTime::Ensure() {
  if (TrueTime* live = State().driver.Get()) return live;
  engine::GameObject* holder = engine::GameObject::Create("TrueTime");
  engine::GameObject::DontDestroyOnLoad(holder);
  return holder->AddComponent<TrueTime>();
}

bool TrueTime::IsKnown() { return State().now.has_value(); }

DateTime TrueTime::Now() {
  if (!State().now) throw UnknownTime();
  return *State().now;
}

void TrueTime::Schedule(std::shared_ptr<ScheduledTask> task) {
  if (!task) return;
  ClockState& s = State();
  if (!s.now) {
    // A later registration of the same id replaces the waiting one, as it would a scheduled one:
    // otherwise every profile read before the clock starts stays queued.
    if (!task->uniqueID.empty())
      std::erase_if(s.waiting, [&](const std::shared_ptr<ScheduledTask>& t) { return t->uniqueID == task->uniqueID; });
    s.waiting.push_back(std::move(task));
    return;
  }
  if (!task->uniqueID.empty()) {
    std::erase_if(s.tasks, [&](const std::shared_ptr<ScheduledTask>& t) { return t->uniqueID == task->uniqueID; });
  }
  s.tasks.push_back(task);
  task->nextCall = task->OnStart(*s.now);
}

void TrueTime::Unschedule(ScheduledTask& task) { State().unscheduledTasks.push_back(task.shared_from_this()); }

const std::vector<std::shared_ptr<ScheduledTask>>& TrueTime::tasks() { return State().tasks; }

std::size_t TrueTime::pendingRegistrations() { return State().waiting.size(); }

void TrueTime::SetDeviceClock(DeviceClock clock) { State().deviceClock = std::move(clock); }

void TrueTime::Reset() {
  ClockState& s = State();
  s.tasks.clear();
  s.unscheduledTasks.clear();
  s.now.reset();
  s.waiting.clear();
  s.driver = nullptr;
}

void TrueTime::Awake() {
  ClockState& s = State();
  if (s.driver.Alive()) {
    // Two drivers would advance the clock twice per frame.
    spdlog::debug("TrueTime: a clock already runs on \"{}\"; this one stays idle", s.driver->gameObject().name());
    return;
  }
  s.driver = this;
  StartCoroutine(Run());
}

void TrueTime::OnDestroy() {
  if (State().driver == this) State().driver = nullptr;
}

engine::Routine TrueTime::Run() {
  ReadDeviceClock();
  // The first tick belongs to the same step, with this frame's real duration.
  for (;;) {
    Tick(engine::Time::unscaledDeltaTime());
    co_await engine::NextFrame{};
  }
}

void TrueTime::ReadDeviceClock() {
  ClockState& s = State();
  s.now = s.deviceClock ? s.deviceClock() : DateTime::LocalNow();
  spdlog::debug("TrueTime: the clock starts at {} ticks", s.now->ticks());
  // A task's start may register more; those are scheduled at once since the clock is now known.
  auto waiting = std::exchange(s.waiting, {});
  for (auto& task : waiting) Schedule(task);
}

void TrueTime::Tick(double realSeconds) {
  ClockState& s = State();
  if (!s.now) return;
  // Real time: neither the time scale nor a pause stops the clock.
  *s.now += Ticks(std::llround(std::max(0.0, realSeconds) * 1e7));
  for (const auto& gone : std::exchange(s.unscheduledTasks, {})) {
    const auto it = std::find(s.tasks.begin(), s.tasks.end(), gone);
    if (it != s.tasks.end()) s.tasks.erase(it);
  }
  // Tasks may schedule or unschedule from inside Update; walk a snapshot so the list can change.
  const auto snapshot = s.tasks;
  const DateTime current = *s.now;
  for (const auto& task : snapshot) task->Update(current);
}

}  // namespace game
