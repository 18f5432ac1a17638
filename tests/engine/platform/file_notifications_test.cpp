/*
 * Checks a reminder schedule that is mirrored in a JSON file, driving it through Schedule, Deliver
 * and CancelAll and then reading the file back as plain JSON or through a second FileNotifications
 * on the same path. The fixture gives a fresh folder, so the file is absent until a test schedules
 * something or writes it by hand. An existing file is taken over on construction. Deliver is
 * handed the time as an argument, so no test waits on a real clock.
 */
#include "engine/platform/file_notifications.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/log_capture.hpp"
#include "tests/engine/platform/sample_notification.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

// With the default hour, FileNoticeAt(4) is nine in the morning on 4 March 2027, which the file
// shows as "2027-03-04T09:00:00".
std::chrono::local_seconds FileNoticeAt(unsigned day, int hour = 9) { return test::ClockFace(2027, 3, day, hour); }

Notification FileNotice(int id, unsigned day, std::string body = "Come and play") {
  return test::SampleNotification(id, FileNoticeAt(day), std::move(body));
}

class PlatformFileNotifications : public ::testing::Test {
 protected:
  nlohmann::json Document() const { return nlohmann::json::parse(test::TempDir::Read(file)); }

  test::TempDir dir;
  // Declared after dir because members are initialised in that order and this one calls
  // dir.Path().
  std::filesystem::path file = dir.Path() / "reminders.json";
};

TEST_F(PlatformFileNotifications, EachChangeWritesTheWholeScheduleAndAnotherRunTakesItOver) {
  {
    FileNotifications reminders(file);
    reminders.Schedule(FileNotice(2, 5));
    reminders.Schedule(FileNotice(1, 4, "first"));
    // Id 2 is already scheduled, so this replaces it: one entry for id 2 remains, with the body
    // "moved" and day 6 instead of 5.
    reminders.Schedule(FileNotice(2, 6, "moved"));
  }
  const nlohmann::json expected = nlohmann::json::parse(R"({"reminders": [
      {"id": 1, "title": "Slowshot", "body": "first", "deliveryTime": "2027-03-04T09:00:00", "channel": "game_channel0",
       "smallIcon": "notify_icon_small", "largeIcon": "notify_large_icon", "reschedule": true},
      {"id": 2, "title": "Slowshot", "body": "moved", "deliveryTime": "2027-03-06T09:00:00", "channel": "game_channel0",
       "smallIcon": "notify_icon_small", "largeIcon": "notify_large_icon", "reschedule": true}]})");
  EXPECT_EQ(Document(), expected);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

  FileNotifications next(file);
  ASSERT_EQ(next.Pending().size(), 2u);
  EXPECT_EQ(next.Pending()[1].body, "moved");
  next.CancelAll();
  EXPECT_TRUE(next.Pending().empty());
  EXPECT_EQ(Document(), nlohmann::json::parse(R"({"reminders": []})"));
}

TEST_F(PlatformFileNotifications, DueRemindersAreLoggedAndLeaveTheFile) {
  FileNotifications reminders(file);
  reminders.Schedule(FileNotice(1, 4, "soon"));
  reminders.Schedule(FileNotice(2, 5, "later"));
  LogCapture capture;
  // An hour before reminder 1 nothing is due; at exactly 9:00 it is, so the delivery time itself
  // counts as reached.
  EXPECT_TRUE(reminders.Deliver(FileNoticeAt(4, 8)).empty());
  const std::vector<Notification> due = reminders.Deliver(FileNoticeAt(4, 9));
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].body, "soon");
  EXPECT_TRUE(capture.Contains(spdlog::level::info, "reminder 1 is due: \"Slowshot\": \"soon\""));
  ASSERT_EQ(Document()["reminders"].size(), 1u);
  EXPECT_EQ(Document()["reminders"][0]["body"], "later");
}

TEST_F(PlatformFileNotifications, ADamagedFileIsOneWarningAndIsMovedAsideForAnEmptySchedule) {
  dir.Write("reminders.json", R"({"reminders": [{"id": 1, "title": "t", "body": "b", "deliveryTime": "soon"}]})");
  std::string fault;
  // Read reports the fault but leaves the file in place; the constructor below still finds it and
  // does the moving.
  EXPECT_FALSE(FileNotifications::Read(file, fault));
  EXPECT_NE(fault.find("reminders[0].deliveryTime"), std::string::npos) << fault;

  LogCapture capture;
  FileNotifications reminders(file);
  EXPECT_TRUE(reminders.Pending().empty());
  std::vector<LogCapture::Line> warnings;
  for (const LogCapture::Line& line : capture.Lines())
    if (line.level >= spdlog::level::warn) warnings.push_back(line);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].text.find("reminders[0].deliveryTime"), std::string::npos) << warnings[0].text;
  EXPECT_NE(warnings[0].text.find("moved aside"), std::string::npos) << warnings[0].text;
  EXPECT_FALSE(std::filesystem::exists(file));
  int kept = 0;
  // rfind(prefix, 0) looks at position 0 alone, so it gives 0 just when the name starts with the
  // prefix; the comparison then adds 1 or 0 to kept.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    kept += entry.path().filename().string().rfind("reminders.json.damaged-", 0) == 0;
  EXPECT_EQ(kept, 1) << "the damaged file was not kept for a person to see";
}

TEST_F(PlatformFileNotifications, AnAbsentFileIsAnEmptyScheduleWithoutAFault) {
  std::string fault;
  const std::optional<NotificationSchedule> read = FileNotifications::Read(file, fault);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->pending().empty());
  EXPECT_EQ(fault, "");
}

}  // namespace
}  // namespace engine
