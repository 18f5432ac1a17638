/*
 * Drives a countdown through the game clock and through XML, comparing ticks and text exactly. The
 * usual path is to make the clock known with TrueTime::Ensure, create a one-day schedule, hand it
 * to TrueTime::Schedule and step frames until the clock ends it. The clock and its task list are
 * shared static state, while deviceNow belongs to the fixture and feeds the clock when it is first
 * read. Tests that leave out Ensure cover the state where the time is still unknown.
 */
#include "profile/custom_schedule.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/log_capture.hpp"
#include "profile/current_user.hpp"
#include "profile/true_time.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game {
namespace {

using ProfileCustomSchedule = test::ProfileFixture;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The id matters: registration starts a day for the default id but leaves "OnlineRewardSchedule"
// without an expiry. The last argument is the length that a fresh start adds to the current time.
std::shared_ptr<CustomSchedule> Countdown(std::string id = "DailyMissionSchedule") {
  return std::make_shared<CustomSchedule>(nullptr, std::move(id), Ticks(days(1)));
}

// Raw format adds no indentation or line breaks, so the result can be compared with a literal such
// as <e/>.
std::string Text(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

TEST_F(ProfileCustomSchedule, TimerTexts) {
  TrueTime::Ensure();
  struct Case {
    const char* name;
    std::optional<Ticks> left;  // none: no expiry
    const char* text;
  };
  // Hours are not wrapped into days, so 26 hours reads 26:00:00. Nine seconds plus 9,999,999 ticks
  // is one tick short of ten seconds and still reads 00:00:09. The switch to "Timeup" lies between
  // 0 and -1 ticks.
  const std::vector<Case> cases = {
      {"23:59:59 left", Ticks(hours(23) + minutes(59) + seconds(59)), "23:59:59"},
      {"30 minutes exactly", Ticks(minutes(30)), "00:30:00"},
      {"hours are the total", Ticks(hours(26)), "26:00:00"},
      {"more than 99 hours", Ticks(hours(123) + seconds(5)), "123:00:05"},
      {"a fraction of a second rounds down", Ticks(seconds(9)) + Ticks(9'999'999), "00:00:09"},
      {"no time left yet not past", Ticks(0), "00:00:00"},
      {"past", Ticks(-1), "Timeup"},
      {"no expiry", std::nullopt, "..."},
  };
  for (const Case& c : cases) {
    auto schedule = Countdown();
    // No step runs between this Now() and the one behind GetTimer, so the exact remainders hold; a
    // clock that moved in between would turn the zero case into "Timeup".
    if (c.left) schedule->ExpiredTime = TrueTime::Now() + *c.left;
    EXPECT_EQ(schedule->GetTimer(), c.text) << c.name;
  }
}

TEST_F(ProfileCustomSchedule, TimerBeforeTheClockIsKnown) {
  auto schedule = Countdown();
  // The expiry comes from deviceNow because TrueTime has not been started here. A stored expiry
  // alone is not enough: without a known time the timer shows the same dots as with no expiry.
  schedule->ExpiredTime = deviceNow + hours(1);
  EXPECT_EQ(schedule->GetTimer(), "...");
  EXPECT_FALSE(schedule->IsCountDown());
}

TEST_F(ProfileCustomSchedule, EqualityStillCountsDown) {
  TrueTime::Ensure();
  auto schedule = Countdown();
  schedule->ExpiredTime = TrueTime::Now();
  EXPECT_TRUE(schedule->IsCountDown());
  // One tick is the smallest step past the boundary, so this pins the comparison as expiry >= now.
  schedule->ExpiredTime = TrueTime::Now() - Ticks(1);
  EXPECT_FALSE(schedule->IsCountDown());
  schedule->ExpiredTime.reset();
  EXPECT_FALSE(schedule->IsCountDown());
}

TEST_F(ProfileCustomSchedule, RegistrationWithoutExpiryStartsTheDailyMissionButNotTheOnlineReward) {
  TrueTime::Ensure();
  auto daily = Countdown("DailyMissionSchedule");
  auto online = Countdown("OnlineRewardSchedule");
  TrueTime::Schedule(daily);
  TrueTime::Schedule(online);
  ASSERT_TRUE(daily->ExpiredTime.has_value());
  EXPECT_EQ(*daily->ExpiredTime, TrueTime::Now() + days(1));
  EXPECT_FALSE(online->ExpiredTime.has_value());
  EXPECT_FALSE(daily->nextCall.has_value());
  EXPECT_FALSE(online->nextCall.has_value());
  EXPECT_TRUE(daily->IsCountDown());
  EXPECT_EQ(daily->GetTimer(), "24:00:00");
  EXPECT_EQ(online->GetTimer(), "...");
  // Neither has a call, so both leave the clock's list.
  Steps(2);
  EXPECT_TRUE(TrueTime::tasks().empty());
}

TEST_F(ProfileCustomSchedule, StoredExpiryIsClearedWhenTheClockPassesIt) {
  TrueTime::Ensure();
  auto schedule = Countdown();
  // Setting the expiry before registering makes Schedule keep it and place the next call at that
  // same tick, instead of starting a new day.
  schedule->ExpiredTime = TrueTime::Now() + Ticks(seconds(1));
  TrueTime::Schedule(schedule);
  ASSERT_TRUE(schedule->nextCall.has_value());
  EXPECT_EQ(schedule->nextCall->time, *schedule->ExpiredTime);
  Steps(30);
  EXPECT_TRUE(schedule->ExpiredTime.has_value());
  // The expiry is still set here, so the zeros mean that less than a second is left, rounded down.
  EXPECT_EQ(schedule->GetTimer(), "00:00:00");
  Steps(32);
  EXPECT_FALSE(schedule->ExpiredTime.has_value());
  EXPECT_EQ(schedule->GetTimer(), "...");
  // The list is checked one step after the expiry was seen cleared, which leaves the clock a frame
  // to drop a task without a next call.
  Step();
  EXPECT_TRUE(TrueTime::tasks().empty());
}

TEST_F(ProfileCustomSchedule, MovingTheDeviceClockDoesNotEndACountdownButARestartDoes) {
  TrueTime::Ensure();
  auto schedule = Countdown();
  TrueTime::Schedule(schedule);
  const DateTime expiry = *schedule->ExpiredTime;
  // The jump goes a full day beyond the expiry. A running clock ignores it, but a clock started
  // afterwards reads it and finds the same expiry one day in the past.
  deviceNow = deviceNow + days(2);
  Steps(60);
  EXPECT_TRUE(schedule->IsCountDown());

  // The game restarts: the clock reads the (moved) device clock; the stored expiry is long past.
  TrueTime::Reset();
  TrueTime::Ensure();
  auto reloaded = Countdown();
  reloaded->ExpiredTime = expiry;
  EXPECT_FALSE(reloaded->IsCountDown());
  EXPECT_EQ(reloaded->GetTimer(), "Timeup");
  // Registering a schedule that has already run out does not start a new day; the next step clears
  // the expiry.
  TrueTime::Schedule(reloaded);
  Step();
  EXPECT_FALSE(reloaded->ExpiredTime.has_value());
}

TEST_F(ProfileCustomSchedule, ResetTimerStartsOnlyWhenNotCounting) {
  TrueTime::Ensure();
  auto schedule = Countdown();
  schedule->OnResetTimer();
  ASSERT_TRUE(schedule->ExpiredTime.has_value());
  const DateTime first = *schedule->ExpiredTime;
  EXPECT_EQ(first, TrueTime::Now() + days(1));
  // Stepping moves the clock on, so a reset that wrongly restarted the day would give a later
  // expiry than the first one.
  Steps(10);
  schedule->OnResetTimer();
  EXPECT_EQ(*schedule->ExpiredTime, first);

  schedule->ExpiredTime = TrueTime::Now() - Ticks(1);
  schedule->OnResetTimer();
  EXPECT_EQ(*schedule->ExpiredTime, TrueTime::Now() + days(1));
  // Not registered with the clock by the reset.
  EXPECT_TRUE(TrueTime::tasks().empty());
}

TEST_F(ProfileCustomSchedule, ResetTimerBeforeTheClockIsKnownOnlyLogs) {
  // The capture has to exist before the reset in order to hold the line it logs.
  engine::LogCapture capture;
  auto schedule = Countdown();
  schedule->OnResetTimer();
  EXPECT_FALSE(schedule->ExpiredTime.has_value());
  EXPECT_TRUE(capture.Contains("Current time is unknow. NTP servers are not avaliable."));
}

TEST_F(ProfileCustomSchedule, SerializeWritesTicksOnlyWithAnExpiry) {
  pugi::xml_document doc;
  auto schedule = Countdown();
  pugi::xml_node empty = doc.append_child("e");
  schedule->Serialize(empty);
  EXPECT_EQ(Text(empty), "<e/>");

  schedule->ExpiredTime = DateTime::FromCivil(2024, 3, 2, 12, 0, 0);
  pugi::xml_node timed = doc.append_child("e");
  schedule->Serialize(timed);
  // This is 864,000,000,000 ticks, one day, above the value for noon on 1 March 2024.
  EXPECT_EQ(Text(timed), R"(<e time="638449776000000000"/>)");

  auto back = Countdown();
  ASSERT_TRUE(back->Deserialize(timed));
  EXPECT_EQ(back->ExpiredTime, schedule->ExpiredTime);
  // A node without the attribute loads successfully and wipes the expiry read just before, so
  // reusing a schedule leaves no stale time behind.
  ASSERT_TRUE(back->Deserialize(empty));
  EXPECT_FALSE(back->ExpiredTime.has_value());
}

TEST_F(ProfileCustomSchedule, DeserializeFailures) {
  auto schedule = Countdown();
  // A null node fails, unlike an existing element that merely lacks the time attribute.
  EXPECT_FALSE(schedule->Deserialize(pugi::xml_node()));
  // Besides text, an empty value and a negative number, the list holds the first tick after
  // DateTime::kMaxTicks and a number too large for 64 bits.
  for (const char* bad : {R"(<e time="x"/>)", R"(<e time=""/>)", R"(<e time="-1"/>)",
                          R"(<e time="3155378976000000000"/>)", R"(<e time="99999999999999999999"/>)"}) {
    pugi::xml_document doc;
    // Asserting the parse ensures that the failure below comes from the attribute's value and not
    // from broken XML.
    ASSERT_TRUE(doc.load_string(bad));
    EXPECT_FALSE(schedule->Deserialize(doc.first_child())) << bad;
  }
}

}  // namespace
}  // namespace game
