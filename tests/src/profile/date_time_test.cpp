/*
 * Pins a date and time held as one count of ticks, 10,000,000 to the second, starting at 0 on 1
 * January of year 1. Stored expiries depend on these exact numbers, so the tests use literal
 * values, both ends of the range and the conversion from system time.
 */
#include "profile/date_time.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace game {
namespace {

TEST(ProfileDateTime, TicksSinceYearOne) {
  EXPECT_EQ(DateTime().ticks(), 0);
  EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks(), 0);
  EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks(), DateTime::kUnixEpochTicks);
  // The same values as .NET's DateTime.Ticks (checked with Python's datetime).
  EXPECT_EQ(DateTime::FromCivil(2000, 1, 1).ticks(), 630822816000000000);
  EXPECT_EQ(DateTime::FromCivil(2024, 3, 1, 12, 0, 0).ticks(), 638448912000000000);
  // The last whole second of year 9999 plus 9,999,999 ticks is the final valid tick; one more
  // would begin year 10000.
  EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59).ticks() + 9'999'999, DateTime::kMaxTicks);
}

// Both ends are inclusive. Numbers outside give an empty optional instead of being clamped.
TEST(ProfileDateTime, FromTicksChecksTheRange) {
  EXPECT_EQ(DateTime::FromTicks(0)->ticks(), 0);
  EXPECT_EQ(DateTime::FromTicks(DateTime::kMaxTicks)->ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime::FromTicks(-1), std::nullopt);
  EXPECT_EQ(DateTime::FromTicks(DateTime::kMaxTicks + 1), std::nullopt);
}

TEST(ProfileDateTime, Arithmetic) {
  // 2024 is a leap year: two hours after 23:00 on the 28th is 01:00 on the 29th, and 1 March lies
  // 1 + 24 = 25 hours away.
  const DateTime start = DateTime::FromCivil(2024, 2, 28, 23, 0, 0);
  EXPECT_EQ(start + std::chrono::hours(2), DateTime::FromCivil(2024, 2, 29, 1, 0, 0));
  EXPECT_EQ(DateTime::FromCivil(2024, 3, 1) - start, Ticks(std::chrono::hours(25)));
  EXPECT_LT(start, start + Ticks(1));
}

TEST(ProfileDateTime, LocalWallClockOfASystemInstant) {
  // The offset of the process's time zone at that instant is added; with TZ unset that is UTC.
  const auto instant = std::chrono::sys_days(std::chrono::year(2024) / 3 / 1) + std::chrono::hours(12);
  const std::time_t t = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff is in seconds east of UTC, so a zone one hour ahead adds 3,600 * 10,000,000 ticks.
  EXPECT_EQ(DateTime::FromSystemClock(instant).ticks(),
            DateTime::FromCivil(2024, 3, 1, 12, 0, 0).ticks() + local.tm_gmtoff * 10'000'000LL);
  // The current time has no fixed expected value, so only a lower bound is checked.
  EXPECT_GT(DateTime::LocalNow(), DateTime::FromCivil(2024, 1, 1));
}

}  // namespace
}  // namespace game
