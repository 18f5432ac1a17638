/*
 * Turns calendar fields or a system-clock instant into ticks by counting from 1970 and adding
 * kUnixEpochTicks, which moves the origin to year 1.
 */
#include "profile/date_time.hpp"

#include <ctime>

namespace game {

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // The time parts are plain durations, so hour 24 runs on into the next day.
  const auto sinceUnix = std::chrono::sys_days(date).time_since_epoch() + std::chrono::hours(hour) +
                         std::chrono::minutes(minute) + std::chrono::seconds(second);
  return DateTime(kUnixEpochTicks + std::chrono::duration_cast<Ticks>(sinceUnix).count());
}

DateTime DateTime::FromSystemClock(std::chrono::system_clock::time_point instant) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceUnix = std::chrono::duration_cast<Ticks>(instant.time_since_epoch());
  // tm_gmtoff is in seconds east of UTC and a second is 10,000,000 ticks: an offset of one hour
  // adds 36,000,000,000 ticks.
  return DateTime(kUnixEpochTicks + sinceUnix.count() + static_cast<std::int64_t>(local.tm_gmtoff) * 10'000'000);
}

DateTime DateTime::LocalNow() { return FromSystemClock(std::chrono::system_clock::now()); }

}  // namespace game
