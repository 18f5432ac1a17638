#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "profile/date_time.hpp"
#include "profile/scheduled_task.hpp"

namespace game {

// The game's own clock. It reads the device clock once, when the first TrueTime component is
// created, and from then on advances by the real (unscaled) time of every frame, so moving the
// device clock while the game runs does not move it. It also drives the registered ScheduledTasks.
// The state is class-wide; the component only hosts the routine that ticks it (on a persistent
// object, see Ensure()).
class TrueTime : public engine::Component {
 public:
  // The device clock: the local wall-clock time now.
  using DeviceClock = std::function<DateTime()>;

  // What Now() throws before the clock is known.
  class UnknownTime : public std::runtime_error {
   public:
    UnknownTime() : std::runtime_error("Current time is unknow. NTP servers are not avaliable.") {}
  };

  // The running clock's component, creating one on a new object kept across scene loads when none
  // exists. Needs a running engine.
  static TrueTime* Ensure();

  // Whether the clock has been read.
  static bool IsKnown();
  // The clock; throws UnknownTime before IsKnown() (gameplay code asks IsKnown() first).
  static DateTime Now();
  // Registers task: when the clock is known, drops every registered task with the same non-empty
  // id, appends it and sets its nextCall to task->OnStart(Now()); before that, defers the same
  // registration to the moment the clock becomes known. A null task is ignored.
  static void Schedule(std::shared_ptr<ScheduledTask> task);
  // Queues task for removal; it leaves the task list at the start of the next tick.
  static void Unschedule(ScheduledTask& task);
  // The registered tasks, in registration order.
  static const std::vector<std::shared_ptr<ScheduledTask>>& tasks();
  // Registrations waiting for the clock to become known.
  static std::size_t pendingRegistrations();

  // Replaces the device clock read at start (nullptr: DateTime::LocalNow). For tests.
  static void SetDeviceClock(DeviceClock clock);
  // Forgets the time, the tasks and the deferred registrations, as at process start (tests; a new
  // engine). The device clock stays as set.
  static void Reset();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Run();
  static void ReadDeviceClock();
  static void Tick(double realSeconds);
};

}  // namespace game
