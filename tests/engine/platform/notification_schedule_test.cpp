/*
 * Covers a schedule of notifications from its time format up to its JSON document. Times go to
 * text and back, Put and TakeDue keep and empty the list in order of time, and ToText feeds
 * FromText for a full round trip. Parse failures come back as an empty optional, and for documents
 * also as a list of faults, each test checking the first.
 */
#include "engine/platform/notification_schedule.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/platform/sample_notification.hpp"

namespace engine {
namespace {

using test::ClockFace;

Notification ScheduledOne(int id, std::chrono::local_seconds at, std::string body = "body") {
  return test::SampleNotification(id, at, std::move(body));
}

TEST(PlatformNotificationSchedule, TimesReadBackAndOnlyRealCalendarTimesAreRead) {
  const std::chrono::local_seconds leap = ClockFace(2028, 2, 29, 23, 59, 58);
  EXPECT_EQ(NotificationSchedule::TimeText(leap), "2028-02-29T23:59:58");
  EXPECT_EQ(NotificationSchedule::ParseTime("2028-02-29T23:59:58"), leap);
  EXPECT_EQ(NotificationSchedule::TimeText(ClockFace(2027, 1, 2, 3, 4, 5)), "2027-01-02T03:04:05");
  // In turn: 2027 is no leap year, month 13, hour 24, minute 60, a space for the T, no seconds, a
  // sign in the year (still 19 characters long), a zone suffix, and nothing at all.
  for (const char* bad : {"2027-02-29T10:00:00", "2027-13-01T10:00:00", "2027-01-01T24:00:00", "2027-01-01T10:60:00",
                          "2027-01-01 10:00:00", "2027-01-01T10:00", "+027-01-01T10:00:00", "2027-01-01T10:00:00Z", ""})
    EXPECT_FALSE(NotificationSchedule::ParseTime(bad)) << bad;
}

TEST(PlatformNotificationSchedule, APutReplacesTheSameIdAndTheScheduleStaysEarliestFirst) {
  NotificationSchedule schedule;
  schedule.Put(ScheduledOne(1, ClockFace(2027, 1, 3)));
  schedule.Put(ScheduledOne(2, ClockFace(2027, 1, 2)));
  schedule.Put(ScheduledOne(3, ClockFace(2027, 1, 2)));
  // Id 1 moves from 3 January to 1 January and so from last to first. Ids 2 and 3 share a time,
  // and their order here fits both order of arrival and order of id.
  schedule.Put(ScheduledOne(1, ClockFace(2027, 1, 1), "again"));
  std::vector<int> ids;
  for (const Notification& n : schedule.pending()) ids.push_back(n.id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(schedule.pending().front().body, "again");

  // The limit is inclusive: id 1 is earlier and ids 2 and 3 fall exactly on it, so all three leave
  // the schedule.
  const std::vector<Notification> due = schedule.TakeDue(ClockFace(2027, 1, 2));
  ASSERT_EQ(due.size(), 3u) << "a reminder due at the very second was kept back";
  EXPECT_TRUE(schedule.pending().empty());
}

TEST(PlatformNotificationSchedule, TheDocumentReadsBackAsTheSameSchedule) {
  NotificationSchedule schedule;
  // The negative id, quotes, line break and backslash test the number handling and JSON escaping;
  // the other entry uses the largest 32-bit int.
  Notification withBadge = ScheduledOne(-7, ClockFace(2027, 5, 6, 7, 8, 9), "Don't \"quote\" me\nor\\this");
  withBadge.badgeNumber = 3;
  schedule.Put(withBadge);
  schedule.Put(ScheduledOne(2147483647, ClockFace(2027, 5, 6, 7, 8, 10)));
  std::vector<std::string> faults;
  const std::optional<NotificationSchedule> read = NotificationSchedule::FromText(schedule.ToText(), "r.json", faults);
  ASSERT_TRUE(read) << (faults.empty() ? "" : faults.front());
  EXPECT_EQ(read->pending(), schedule.pending());
  // The last entry is the one due a second later, which never had a badge; it must read back as
  // absent, not as zero.
  EXPECT_FALSE(read->pending().back().badgeNumber);
}

TEST(PlatformNotificationSchedule, ADamagedDocumentIsRefusedNamingTheField) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // The expected faults are only beginnings. In the first case the n could still start null, so
  // column 2 is where the JSON breaks.
  const Case cases[] = {
      {"not json", "r.json: line 1, column 2: not valid JSON"},
      {"[]", "r.json: (top level)"},
      {R"({"reminders": {}})", "r.json: reminders"},
      {R"({"reminders": [], "extra": 1})", "r.json: extra"},
      {R"({"reminders": [{"id": "1", "title": "t", "body": "b", "deliveryTime": "2027-01-01T00:00:00"}]})",
       "r.json: reminders[0].id"},
      {R"({"reminders": [{"id": 1, "title": "t", "body": "b", "deliveryTime": "tomorrow"}]})",
       "r.json: reminders[0].deliveryTime"},
      {R"({"reminders": [{"id": 1, "title": "t", "body": "b"}]})", "r.json: reminders[0].deliveryTime"},
      {R"({"reminders": [{"id": 1, "title": "t", "body": "b", "deliveryTime": "2027-01-01T00:00:00", "when": 2}]})",
       "r.json: reminders[0].when"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> faults;
    EXPECT_FALSE(NotificationSchedule::FromText(c.text, "r.json", faults));
    ASSERT_FALSE(faults.empty());
    // rfind from position 0 can match only at the start, so this is a prefix test and the rest of
    // the message may vary.
    EXPECT_EQ(faults.front().rfind(c.fault, 0), 0u) << faults.front();
  }
}

}  // namespace
}  // namespace engine
