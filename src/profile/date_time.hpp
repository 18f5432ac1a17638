#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <ratio>

namespace game {

// A duration counted in 100-nanosecond ticks, the unit the profile stores.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A wall-clock date-time as 100-nanosecond ticks since 1 January of year 1, 00:00, in the
// device's local time (no time zone is attached or converted anywhere in the game).
class DateTime {
 public:
  // Ticks of 31 December 9999 23:59:59.9999999, the last representable moment.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
  // Ticks of 1 January 1970 00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // 1 January of year 1, 00:00.
  constexpr DateTime() = default;
  // The moment `ticks` after 1 January of year 1; nullopt outside 0..kMaxTicks.
  static constexpr std::optional<DateTime> FromTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return DateTime(ticks);
  }
  // The given local calendar moment (proleptic Gregorian, month and day 1-based); no range checks.
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // The local wall-clock reading of a system-clock instant (the offset of the local time zone at it).
  static DateTime FromSystemClock(std::chrono::system_clock::time_point instant);
  // The device's local wall-clock time now.
  static DateTime LocalNow();

  constexpr std::int64_t ticks() const { return ticks_; }

  constexpr DateTime operator+(Ticks span) const { return DateTime(ticks_ + span.count()); }
  constexpr DateTime operator-(Ticks span) const { return DateTime(ticks_ - span.count()); }
  constexpr Ticks operator-(DateTime other) const { return Ticks(ticks_ - other.ticks_); }
  DateTime& operator+=(Ticks span) {
    ticks_ += span.count();
    return *this;
  }
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
  std::int64_t ticks_ = 0;
};

}  // namespace game
