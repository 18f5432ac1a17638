/*
 * Checks how reminders become systemd timers and desktop notifications without touching the real
 * desktop. The backend sends its command lines to a scripted runner, which answers the service
 * probes and records the rest. A test schedules or delivers, calls Flush so that the commands have
 * reached the runner, then compares what Take returns. The schedule also lives in a file, so
 * opening a second backend on it acts as a later run of the game.
 */
#include "engine/platform/desktop_notifications.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "engine/platform/log_capture.hpp"
#include "tests/engine/platform/sample_notification.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace engine {
namespace {

using Argv = std::vector<std::string>;

// Answers the probes as a desktop with or without each service would, records every other
// command line and runs nothing.
class ScriptedDesktop : public CommandRunner {
 public:
  // Set these before Open, since the answers to the probes decide what the backend takes to be
  // available.
  bool userManager = true;
  bool notificationsOwned = true;
  bool notificationsActivatable = false;

  // Probes are answered and left out of the record, so Take shows just the commands that act. The
  // bus is asked for two lists, names in use and names it can start on demand, and the reply
  // imitates the printed tuple, with the notification service in it or not. Any other command
  // reports success.
  Result Run(const Argv& argv) override {
    if (argv == DesktopNotifications::UserManagerProbe()) return {userManager ? 0 : 1, "", ""};
    for (const bool activatable : {false, true}) {
      if (argv != DesktopNotifications::BusNamesProbe(activatable)) continue;
      const bool listed = activatable ? notificationsActivatable : notificationsOwned;
      return {
          0,
          listed ? "(['org.freedesktop.DBus', 'org.freedesktop.Notifications'],)\n" : "(['org.freedesktop.DBus'],)\n",
          ""};
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ran_.push_back(argv);
    return {0, "", ""};
  }
  // The command lines run since the last call.
  std::vector<Argv> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Hands over the list and leaves it empty, so each expectation sees only what ran since the
    // one before.
    return std::exchange(ran_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Argv> ran_;
};

std::chrono::local_seconds DesktopAt(unsigned day, int hour, int minute = 0, int second = 0) {
  return test::ClockFace(2027, 4, day, hour, minute, second);
}

Notification DesktopNotice(int id, std::chrono::local_seconds at, std::string body = "Come and play") {
  return test::SampleNotification(id, at, std::move(body), "Daily Gift");
}

// The file and the scripted desktop belong to the fixture and outlive a backend, so a test can see
// what it did on closing or open another over the same state.
class PlatformDesktopNotifications : public ::testing::Test {
 protected:
  std::unique_ptr<DesktopNotifications> Open() {
    // The clock reads the fixture's now at each call, so the backend must not outlive the fixture.
    auto backend =
        std::make_unique<DesktopNotifications>(file, desktop, DesktopNotifications::Identity{}, [this] { return now; });
    backend->Flush();
    return backend;
  }

  test::TempDir dir;
  // Built from dir, which therefore has to be declared first.
  std::filesystem::path file = dir.Path() / "reminders.json";
  std::shared_ptr<ScriptedDesktop> desktop = std::make_shared<ScriptedDesktop>();
  std::chrono::local_seconds now = DesktopAt(10, 12);
};

TEST_F(PlatformDesktopNotifications, TheCommandLinesCarryTheTextAsOneArgumentEach) {
  auto backend = Open();
  // The body holds characters a shell would act on. Each command is a list of arguments with no
  // shell between, so only the apostrophe needs escaping, and that for the GVariant text.
  const Notification n = DesktopNotice(42, DesktopAt(11, 8, 5, 9), "Don't wait; $HOME `x`");
  // gdbus parses the method's parameters as GVariant text, so the quotes around strings and the
  // type words before numbers are part of the arguments.
  const Argv notify = {"gdbus",
                       "call",
                       "--session",
                       "--timeout",
                       "10",
                       "--dest",
                       "org.freedesktop.Notifications",
                       "--object-path",
                       "/org/freedesktop/Notifications",
                       "--method",
                       "org.freedesktop.Notifications.Notify",
                       "'Slowshot'",
                       "uint32 0",
                       "'slowshot'",
                       "'Daily Gift'",
                       "'Don\\'t wait; $HOME `x`'",
                       "@as []",
                       "@a{sv} {}",
                       "int32 -1"};
  EXPECT_EQ(backend->NotifyCommand(n), notify);
  Argv timer = {"systemd-run",
                "--user",
                "--quiet",
                "--collect",
                "--unit=slowshot-reminder-42",
                "--on-calendar=2027-04-11 08:05:09",
                "--timer-property=AccuracySec=1s",
                "--description=Slowshot reminder 42"};
  // The options of systemd-run come first; what follows is the command that the timer will run,
  // the same one the game would run itself.
  timer.insert(timer.end(), notify.begin(), notify.end());
  EXPECT_EQ(backend->TimerCommand(n), timer);
  EXPECT_EQ(backend->StopCommand(42),
            (Argv{"systemctl", "--user", "stop", "slowshot-reminder-42.timer", "slowshot-reminder-42.service"}));
  // The * reaches systemctl unexpanded, as no shell is involved, and systemctl matches it against
  // the loaded units.
  EXPECT_EQ(backend->StopAllCommand(),
            (Argv{"systemctl", "--user", "stop", "slowshot-reminder-*.timer", "slowshot-reminder-*.service"}));
}

TEST_F(PlatformDesktopNotifications, TextBecomesAGVariantStringThatMeansExactlyIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "'plain'"},
      {"Don't", "'Don\\'t'"},
      {"back\\slash", "'back\\\\slash'"},
      {"two\nlines\t", "'two\\u000alines\\u0009'"},
      {"\"double\"", "'\"double\"'"},
      {"caf\xc3\xa9", "'caf\xc3\xa9'"},
      {"", "''"},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(DesktopNotifications::GVariantString(text), quoted) << text;
}

TEST_F(PlatformDesktopNotifications, LaterRemindersBecomeTimersAndEachScheduleReplacesTheLast) {
  auto backend = Open();
  EXPECT_TRUE(backend->canNotify());
  EXPECT_TRUE(backend->canSchedule());
  const Notification first = DesktopNotice(1, DesktopAt(11, 12));
  backend->Schedule(first);
  backend->Flush();
  // The stop comes first even for a new reminder. The unit name depends only on the id, and a
  // timer left under that name would stand in the way of the new one.
  EXPECT_EQ(desktop->Take(), (std::vector<Argv>{backend->StopCommand(1), backend->TimerCommand(first)}));

  const Notification moved = DesktopNotice(1, DesktopAt(12, 12), "again");
  backend->Schedule(moved);
  backend->Flush();
  EXPECT_EQ(desktop->Take(), (std::vector<Argv>{backend->StopCommand(1), backend->TimerCommand(moved)}));
  // The id was used twice, so the second reminder replaces the first instead of joining it.
  ASSERT_EQ(backend->Pending().size(), 1u);
  EXPECT_EQ(backend->Pending()[0].body, "again");
}

TEST_F(PlatformDesktopNotifications, WhatFallsDueWhileTheGameRunsIsShownByTheGameAndItsTimerStopped) {
  auto backend = Open();
  // Ten seconds away is too close for a timer, so the game keeps this reminder for itself and only
  // stops any timer that an earlier schedule left.
  const Notification soon = DesktopNotice(2, now + std::chrono::seconds(10));
  backend->Schedule(soon);
  backend->Flush();
  EXPECT_EQ(desktop->Take(), (std::vector<Argv>{backend->StopCommand(2)})) << "a timer for a reminder seconds away";
  EXPECT_TRUE(backend->Deliver(now).empty());
  EXPECT_EQ(backend->Deliver(now + std::chrono::seconds(10)).size(), 1u);
  backend->Flush();
  EXPECT_EQ(desktop->Take(), (std::vector<Argv>{backend->NotifyCommand(soon)}));

  // An hour away, so this one does get a timer, and the game has to take it back before it fires.
  const Notification later = DesktopNotice(3, DesktopAt(10, 13));
  backend->Schedule(later);
  backend->Flush();
  // Drops the stop and timer commands of the scheduling, so the next check sees only what Deliver
  // causes.
  desktop->Take();
  // At exactly kLead before the due time the timer is stopped. The call five seconds before it
  // must not stop it again, hence one StopCommand for the two calls.
  backend->Deliver(later.deliveryTime - DesktopNotifications::kLead);
  backend->Deliver(later.deliveryTime - std::chrono::seconds(5));
  backend->Flush();
  EXPECT_EQ(desktop->Take(), (std::vector<Argv>{backend->StopCommand(3)})) << "the timer was not stopped once";
  // Delivery does not depend on hitting the exact second: a call one second late still shows the
  // reminder.
  backend->Deliver(later.deliveryTime + std::chrono::seconds(1));
  backend->Flush();
  EXPECT_EQ(desktop->Take(), (std::vector<Argv>{backend->NotifyCommand(later)}));
  EXPECT_TRUE(backend->Pending().empty());
}

TEST_F(PlatformDesktopNotifications, CancellingStopsEveryTimerOfTheGameAndEmptiesTheFile) {
  auto backend = Open();
  backend->Schedule(DesktopNotice(1, DesktopAt(11, 12)));
  backend->Schedule(DesktopNotice(2, DesktopAt(12, 12)));
  backend->Flush();
  desktop->Take();
  backend->CancelAll();
  backend->Flush();
  // One pattern command covers both reminders, rather than one stop for each.
  EXPECT_EQ(desktop->Take(), (std::vector<Argv>{backend->StopAllCommand()}));
  EXPECT_TRUE(backend->Pending().empty());
  std::string fault;
  // Read from disk, apart from the backend's own state: the file must remain readable and hold an
  // empty schedule.
  const std::optional<NotificationSchedule> kept = FileNotifications::Read(file, fault);
  ASSERT_TRUE(kept) << fault;
  EXPECT_TRUE(kept->pending().empty());
}

TEST_F(PlatformDesktopNotifications, WithoutTheServicesTheFileAloneKeepsTheScheduleAndNothingRuns) {
  desktop->userManager = false;
  desktop->notificationsOwned = false;
  auto backend = Open();
  EXPECT_FALSE(backend->canNotify());
  EXPECT_FALSE(backend->canSchedule());
  LogCapture capture;
  backend->Schedule(DesktopNotice(1, DesktopAt(11, 12)));
  // Due at once, so the Deliver below has something to show and must log that it cannot.
  backend->Schedule(DesktopNotice(2, now));
  backend->Deliver(now);
  backend->CancelAll();
  backend->Flush();
  EXPECT_TRUE(desktop->Take().empty());
  EXPECT_TRUE(capture.Contains("reminder 2 not shown: no notification service on the session bus"));
}

TEST_F(PlatformDesktopNotifications, AServiceTheBusStartsOnDemandCountsAsThere) {
  desktop->notificationsOwned = false;
  desktop->notificationsActivatable = true;
  EXPECT_TRUE(Open()->canNotify());
}

TEST_F(PlatformDesktopNotifications, QuittingHandsTheRemindersTheGameWasToShowToTimers) {
  const Notification soon = DesktopNotice(5, now + std::chrono::seconds(20));
  {
    // The end of this block destroys the backend, which stands for quitting. No Flush follows, so
    // the destructor has to see the timer command run before it returns.
    auto backend = Open();
    backend->Schedule(soon);
    backend->Flush();
    desktop->Take();
  }
  EXPECT_EQ(desktop->Take(), (std::vector<Argv>{Open()->TimerCommand(soon)}));
}

TEST_F(PlatformDesktopNotifications, AnEarlierRunsRemindersAreTakenOverWithoutShowingThePastOnes) {
  {
    // Writes the same file without any desktop, as a run that ended before this one would have
    // left it.
    FileNotifications earlier(file);
    earlier.Schedule(DesktopNotice(1, now - std::chrono::hours(1)));
    earlier.Schedule(DesktopNotice(2, now + std::chrono::hours(1)));
  }
  auto backend = Open();
  // Reminder 1 was due an hour ago, so opening drops it; reminder 2 is still to come.
  ASSERT_EQ(backend->Pending().size(), 1u);
  EXPECT_EQ(backend->Pending()[0].id, 2);
  // One second before the due time is within the lead, so the timer is stopped although this
  // backend did not set it.
  backend->Deliver(now + std::chrono::hours(1) - std::chrono::seconds(1));
  backend->Flush();
  EXPECT_EQ(desktop->Take(), (std::vector<Argv>{backend->StopCommand(2)}))
      << "the earlier run's timer was left to fire beside the game";
}

}  // namespace
}  // namespace engine
