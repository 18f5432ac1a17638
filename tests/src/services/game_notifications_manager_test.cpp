/*
 * Drives the reminder service against a recording backend, an in-memory store and a clock set by
 * the test, and then reads what is pending in the backend. A start registers the channels and
 * schedules seven come-back reminders under the ids 1 to 7, while a screen's reminder gets an id
 * computed from its text. Scheduling under an id that is already pending replaces that entry,
 * which keeps repeated starts and repeated sends from piling up. The on/off switch lives in the
 * store and so outlasts the service object. Most tests go through StartService, because the week
 * is scheduled only once a frame has run Start.
 */
#include "services/game_notifications_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/log_capture.hpp"
#include "tests/src/services/recording_notifications.hpp"
#include "tests/support/engine_fixture.hpp"

namespace game::test {
namespace {

using std::chrono::days;
using std::chrono::hours;

// The wall-clock reading the desktop is handed for a game date-time.
std::chrono::local_seconds Reading(int year, unsigned month, unsigned day, int hour) {
  return std::chrono::local_days(std::chrono::year(year) / month / day) + hours(hour);
}

// A fresh store, a recording backend and the clock at Monday 1 March 2027, 10:00.
class Reminders : public testing_support::EngineFixture {
 protected:
  Reminders() {
    engine::DeviceStore::Install(&store);
    SetClock(DateTime::FromCivil(2027, 3, 1, 10));
  }
  // The destructor body runs before the members are destroyed, so the installed pointer is cleared
  // while the store still exists.
  ~Reminders() override { engine::DeviceStore::Install(nullptr); }

  void SetClock(DateTime now) {
    clockNow = now;
    // The lambda reads clockNow each time the service asks for the time, so the service sees the
    // value set last.
    GameNotificationsManager::SetClock([this] { return clockNow; });
  }
  // The service as at a start of the game: made, then its Start on the next frame.
  GameNotificationsManager* StartService() {
    GameNotificationsManager* manager = GameNotificationsManager::Instance();
    Step();
    return manager;
  }

  engine::KeyValueStore store;
  RecordingNotifications backend;
  DateTime clockNow;
};

TEST_F(Reminders, AStartRegistersTheChannelsAndAWeekOfComeBackReminders) {
  GameNotificationsManager* manager = StartService();
  EXPECT_EQ(manager->channels(), (std::vector<std::string>{"game_channel0", "news_channel2", "reminder_channel1"}));
  ASSERT_EQ(backend.schedule.pending().size(), 7u);
  for (int day = 1; day <= 7; ++day) {
    SCOPED_TRACE(day);
    const engine::Notification* n = backend.Find(day);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->title, "Slowshot");
    const auto& texts = GameNotificationsManager::kComeBackTexts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), n->body), texts.end()) << n->body;
    // Reminder n is due n whole days after the start at the same hour: number 1 on 2 March at
    // 10:00 and number 7 on 8 March at 10:00.
    EXPECT_EQ(n->deliveryTime, Reading(2027, 3, 1, 10) + days(day));
    EXPECT_EQ(n->channelId, "game_channel0");
    EXPECT_EQ(n->smallIcon, "notify_icon_small");
    EXPECT_EQ(n->largeIcon, "notify_large_icon");
    EXPECT_TRUE(n->reschedule);
    EXPECT_FALSE(n->badgeNumber);
  }
}

TEST_F(Reminders, AStartOnWednesdayAfterOneOnMondayLeavesThursdayToTheNextWednesday) {
  GameNotificationsManager* monday = StartService();
  engine::GameObject::Destroy(&monday->gameObject());
  // A frame runs after Destroy so that the old service is gone before StartService asks for an
  // instance again. Otherwise the second start would not be a real one.
  Step();
  SetClock(DateTime::FromCivil(2027, 3, 3, 18));
  StartService();
  std::vector<std::chrono::local_seconds> times;
  for (const engine::Notification& n : backend.schedule.pending()) times.push_back(n.deliveryTime);
  std::vector<std::chrono::local_seconds> expected;
  for (unsigned day = 4; day <= 10; ++day) expected.push_back(Reading(2027, 3, day, 18));
  // The Monday start left reminders for 2 to 8 March at 10:00. The second start reuses the ids 1
  // to 7, so all seven move to 18:00 on 4 to 10 March and none of the old times remain. Comparing
  // the vectors also checks that the pending list is in order of delivery.
  EXPECT_EQ(times, expected);
}

TEST_F(Reminders, TheComeBackTextsAreDrawnWithoutMovingTheGamesRandomSequence) {
  engine::Random::InitState(7);
  // The first draw after seeding with 7 is the reference. The generator is then seeded again, so a
  // single draw made during the start would shift the sequence and give a different value here.
  const std::uint64_t untouched = engine::Random::NextBits();
  engine::Random::InitState(7);
  StartService();
  EXPECT_EQ(engine::Random::NextBits(), untouched) << "the reminders drew from the game's random source";
}

TEST_F(Reminders, TheScreensRemindersAreKeyedByTheirTextAndReplaceTheirPendingOne) {
  GameNotificationsManager* manager = StartService();
  struct Case {
    const char* title;
    const char* body;
    Ticks after;
  };
  const Case cases[] = {
      {"Daily Gift", "Come and claim your Daily Gift!", days(1)},
      {"Daily Mission", "Mission has been restart, are you ready to complete?", days(1)},
      {"Daily Mission", "The mission is about to restart quickly complete to receive attractive rewards!", hours(23)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    manager->SendReminder(c.title, c.body, c.after);
    SetClock(clockNow + hours(2));
    manager->SendReminder(c.title, c.body, c.after);
    const engine::Notification* n = backend.Find(GameNotificationsManager::TextId(c.body));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->title, c.title);
    EXPECT_EQ(n->body, c.body);
    // The clock moves two hours per case and is not set back, and the second send is the one that
    // counts. `&c - cases` is the index of the case, so the third one is due at 10:00 + 6 h + 23
    // h, which is 15:00 on 2 March.
    EXPECT_EQ(n->deliveryTime, Reading(2027, 3, 1, 10) + hours(2) * (&c - cases + 1) + c.after);
    EXPECT_EQ(n->channelId, "game_channel0");
    EXPECT_TRUE(n->reschedule);
    EXPECT_FALSE(n->badgeNumber);
  }
  // Six sends leave three entries, one per text. The two "Daily Mission" reminders share a title
  // yet both stay, because the id comes from the body.
  EXPECT_EQ(backend.schedule.pending().size(), 7u + 3u) << "sending a reminder again did not replace it";
}

TEST_F(Reminders, TheTextIdIsFixedAcrossBuildsAndNeverClashesWithTheComeBackDays) {
  // The same characters from a literal and from a string joined at run time must give the same id,
  // so the id depends on the contents and not on where they are stored.
  EXPECT_EQ(GameNotificationsManager::TextId("Come and claim your Daily Gift!"),
            GameNotificationsManager::TextId(std::string("Come and claim your ") + "Daily Gift!"));
  // Pending reminders of an earlier build are replaced only if the id of a text never changes.
  EXPECT_EQ(GameNotificationsManager::TextId(""), 0x011c9dc5);
  EXPECT_EQ(GameNotificationsManager::TextId("a"), 0x640c292c);
  for (const char* body : {"Come and claim your Daily Gift!", "Mission has been restart, are you ready to complete?",
                           "The mission is about to restart quickly complete to receive attractive rewards!"}) {
    // The come-back reminders use the ids from 1 up to kComeBackDays. A text whose id fell in that
    // range would overwrite one of them, so a new reminder text belongs in this list.
    EXPECT_GT(GameNotificationsManager::TextId(body), GameNotificationsManager::kComeBackDays) << body;
  }
}

TEST_F(Reminders, ANotificationWithoutAChannelGoesOnTheDefaultOne) {
  GameNotificationsManager* manager = StartService();
  const DateTime at = DateTime::FromCivil(2027, 3, 2, 8);
  manager->SendNotification(90, "t", "b", at, 4, false, "", "s", "l");
  manager->SendNotification(91, "t", "b", at, std::nullopt, true, "news_channel2", "s", "l");
  const engine::Notification* plain = backend.Find(90);
  const engine::Notification* news = backend.Find(91);
  ASSERT_TRUE(plain != nullptr && news != nullptr);
  EXPECT_EQ(plain->channelId, "game_channel0");
  EXPECT_EQ(plain->badgeNumber, 4);
  EXPECT_FALSE(plain->reschedule);
  EXPECT_EQ(news->channelId, "news_channel2");
}

TEST_F(Reminders, SwitchingRemindersOffCancelsThemAllAndKeepsNewOnesAwayUntilOn) {
  GameNotificationsManager* manager = StartService();
  manager->SendReminder("Daily Gift", "Come and claim your Daily Gift!", days(1));
  manager->SetRemindersOn(false);
  EXPECT_EQ(backend.cancels, 1);
  EXPECT_TRUE(backend.schedule.pending().empty());
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt(GameNotificationsManager::kRemindersKey, -1), 0);
  manager->SendReminder("Daily Gift", "Come and claim your Daily Gift!", days(1));
  manager->ScheduleComeBackReminders();
  EXPECT_TRUE(backend.schedule.pending().empty()) << "a reminder was scheduled with reminders off";

  engine::GameObject::Destroy(&manager->gameObject());
  Step();
  manager = StartService();
  EXPECT_TRUE(backend.schedule.pending().empty()) << "a start with reminders off scheduled the week";

  // Switching reminders on schedules the week at once, without a new start. The daily gift
  // reminder is not brought back, which is why seven are pending and not eight.
  manager->SetRemindersOn(true);
  EXPECT_EQ(store.GetInt(GameNotificationsManager::kRemindersKey, -1), 1);
  EXPECT_EQ(backend.schedule.pending().size(), 7u);
}

TEST_F(Reminders, DueRemindersAreHandedToTheBackendWhileTheGameRuns) {
  GameNotificationsManager* manager = StartService();
  manager->SendNotification(50, "t", "b", clockNow + hours(1), std::nullopt, true, "", "s", "l");
  Steps(90);
  ASSERT_NE(backend.Find(50), nullptr) << "a reminder an hour away was delivered";
  // The clock lands exactly on the delivery time, so a reminder counts as due at that moment and
  // not only after it. The earliest come-back reminder is still 23 hours away, so all seven stay.
  SetClock(clockNow + hours(1));
  Steps(90);
  EXPECT_EQ(backend.Find(50), nullptr) << "a due reminder stayed pending";
  EXPECT_EQ(backend.schedule.pending().size(), 7u);
}

// Leaves out the RecordingNotifications member that Reminders has, so the service runs with no
// backend to hand its reminders to.
class RemindersWithoutBackend : public testing_support::EngineFixture {
 protected:
  RemindersWithoutBackend() { engine::DeviceStore::Install(&store); }
  ~RemindersWithoutBackend() override { engine::DeviceStore::Install(nullptr); }
  engine::KeyValueStore store;
};

TEST_F(RemindersWithoutBackend, AreLoggedAndNothingElse) {
  engine::LogCapture capture;
  GameNotificationsManager::Instance()->SendReminder("Daily Gift", "Come and claim your Daily Gift!", days(1));
  EXPECT_TRUE(capture.Contains("not scheduled (no notification backend): \"Come and claim your Daily Gift!\""));
}

}  // namespace
}  // namespace game::test
