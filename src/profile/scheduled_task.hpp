#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "profile/date_time.hpp"

namespace game {

// A pending call of a scheduled task: `action` is due at `time`.
struct NextCall {
  DateTime time;
  std::function<void()> action;
};

// A task driven by the game clock (TrueTime): told every tick, and run when its call is due.
// Tasks are shared: the clock keeps the registered ones alive until they leave its list.
class ScheduledTask : public std::enable_shared_from_this<ScheduledTask> {
 public:
  // A task with the given id; "" means no identity (any number may be registered).
  explicit ScheduledTask(std::string id = {}) : uniqueID(std::move(id)) {}
  virtual ~ScheduledTask() = default;
  ScheduledTask(const ScheduledTask&) = delete;
  ScheduledTask& operator=(const ScheduledTask&) = delete;

  // Identity; at most one registered task per non-empty id.
  std::string uniqueID;
  // The pending call; none means the task leaves the clock at its next tick.
  std::optional<NextCall> nextCall;

  // Called when the task is registered, with the clock's current time: the first pending call, or none.
  virtual std::optional<NextCall> OnStart(DateTime time) = 0;
  // Writes the task's state into element; the base writes nothing.
  virtual void Serialize(pugi::xml_node& element) const;
  // Reads the state back; false when it cannot (the base reads nothing and succeeds).
  virtual bool Deserialize(const pugi::xml_node& element);

  // One tick of the clock: no pending call unschedules the task; a due one (time <= currentTime)
  // runs its action, whose exceptions are logged and swallowed. The call stays pending afterwards.
  void Update(DateTime currentTime);
};

}  // namespace game
