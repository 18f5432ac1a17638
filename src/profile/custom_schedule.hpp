#pragma once

#include <optional>
#include <string>

#include "profile/date_time.hpp"
#include "profile/scheduled_task.hpp"

namespace game {

class CurrentUser;

// A countdown held by the profile (the daily gift's and the daily missions'), saved with it.
// States: not counting (no ExpiredTime) -> counting (ExpiredTime >= TrueTime::Now()) -> expired.
class CustomSchedule : public ScheduledTask {
 public:
  // Id of the daily gift's countdown, the one that does not start counting on registration.
  static constexpr const char* kOnlineRewardScheduleId = "OnlineRewardSchedule";

  // A countdown of `delay` owned by `owner` (not owned here; may be null), not counting.
  CustomSchedule(CurrentUser* owner, std::string id, Ticks delayLength);

  // When the countdown ends; none when not counting.
  std::optional<DateTime> ExpiredTime;
  // The profile saved when the countdown changes; null once that profile is gone.
  CurrentUser* user = nullptr;
  // Countdown length.
  Ticks delay;

  // With an expiry: a call of Update() due at it. Without: starts counting (except the
  // "OnlineRewardSchedule"), saves the owner and returns none.
  std::optional<NextCall> OnStart(DateTime time) override;
  // The expiry action: clears ExpiredTime when it has passed; unschedules the countdown in any case.
  void Update();
  using ScheduledTask::Update;
  // The clock is known, there is an expiry, and it is not before TrueTime::Now() (equal counts).
  bool IsCountDown() const;
  // Unless counting down: ExpiredTime = Now() + delay and saves the owner. Before the clock is known
  // it only logs (there is no time to count from).
  void OnResetTimer();
  // "..." without a known clock or an expiry; "Timeup" once it has passed; else the time left as
  // "hh:mm:ss" with the total hours (not limited to 24), each part at least two digits.
  std::string GetTimer() const;
  // Adds "time" (decimal ticks of ExpiredTime) when there is an expiry; nothing otherwise.
  void Serialize(pugi::xml_node& element) const override;
  // ExpiredTime from the "time" attribute, none without one; false for a missing element, or a
  // "time" that is not a decimal int64 within DateTime's range.
  bool Deserialize(const pugi::xml_node& element) override;

 private:
  void SaveOwner();
};

}  // namespace game
