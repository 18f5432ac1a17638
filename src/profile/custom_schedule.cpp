/*
 * Stores a countdown as its end moment and not as the time left, so it needs no upkeep while it
 * runs. OnStart either hands back a call to Update due at a stored end, or begins a new countdown
 * and returns none; OnResetTimer begins one when none is running. Both save the owner after
 * setting the end, and Serialize and Deserialize carry it through the profile as ticks.
 */
#include "profile/custom_schedule.hpp"

#include <cstdio>

#include <spdlog/spdlog.h>

#include "profile/current_user.hpp"
#include "profile/decimal_text.hpp"
#include "profile/true_time.hpp"

namespace game {

CustomSchedule::CustomSchedule(CurrentUser* owner, std::string id, Ticks delayLength)
    : ScheduledTask(std::move(id)), user(owner), delay(delayLength) {}

std::optional<NextCall> CustomSchedule::OnStart(DateTime /*time*/) {
  // The call captures this, so the schedule must outlive it.
  if (ExpiredTime) return NextCall{*ExpiredTime, [this] { Update(); }};
  if (uniqueID != kOnlineRewardScheduleId) ExpiredTime = TrueTime::Now() + delay;
  SaveOwner();
  return std::nullopt;
}

void CustomSchedule::Update() {
  // A call that comes early leaves the expiry standing; at the exact moment it is cleared,
  // although IsCountDown still counts that moment as running.
  if (ExpiredTime && *ExpiredTime <= TrueTime::Now()) ExpiredTime.reset();
  TrueTime::Unschedule(*this);
}

bool CustomSchedule::IsCountDown() const {
  return TrueTime::IsKnown() && ExpiredTime.has_value() && *ExpiredTime >= TrueTime::Now();
}

void CustomSchedule::OnResetTimer() {
  if (IsCountDown()) return;
  if (!TrueTime::IsKnown()) {
    spdlog::error("{} cannot restart: {}", uniqueID, TrueTime::UnknownTime().what());
    return;
  }
  ExpiredTime = TrueTime::Now() + delay;
  SaveOwner();
}

std::string CustomSchedule::GetTimer() const {
  if (!TrueTime::IsKnown() || !ExpiredTime) return "...";
  const DateTime now = TrueTime::Now();
  if (*ExpiredTime < now) return "Timeup";
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(*ExpiredTime - now).count();
  const long long hours = left / 3600;
  // 3,725 seconds left gives 1 hour, 2 minutes and 5 seconds, shown as 01:02:05.
  const long long minutes = left / 60 % 60;
  const long long seconds = left % 60;
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
  return text;
}

void CustomSchedule::Serialize(pugi::xml_node& element) const {
  if (ExpiredTime) element.append_attribute("time").set_value(static_cast<long long>(ExpiredTime->ticks()));
}

bool CustomSchedule::Deserialize(const pugi::xml_node& element) {
  if (!element) return false;
  const pugi::xml_attribute time = element.attribute("time");
  if (!time) {
    ExpiredTime.reset();
    return true;
  }
  const auto ticks = DecimalText::ParseInt64(time.value());
  // A bad value returns before the assignment, so the earlier ExpiredTime stays.
  if (!ticks) return false;
  const auto when = DateTime::FromTicks(*ticks);
  if (!when) return false;
  ExpiredTime = *when;
  return true;
}

void CustomSchedule::SaveOwner() {
  if (user != nullptr) user->Save();
}

}  // namespace game
