#include "profile/scheduled_task.hpp"

#include <exception>

#include <spdlog/spdlog.h>

#include "profile/true_time.hpp"

namespace game {

void ScheduledTask::Serialize(pugi::xml_node& /*element*/) const {}

bool ScheduledTask::Deserialize(const pugi::xml_node& /*element*/) { return true; }

void ScheduledTask::Update(DateTime currentTime) {
  if (!nextCall) {
    TrueTime::Unschedule(*this);
    return;
  }
  if (nextCall->time > currentTime) return;
  // Copied: the action may replace nextCall (and with it the function being run).
  const std::function<void()> action = nextCall->action;
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    spdlog::error("scheduled task \"{}\": its action failed: {}", uniqueID, e.what());
  } catch (...) {
    spdlog::error("scheduled task \"{}\": its action failed with an unknown error", uniqueID);
  }
}

}  // namespace game
