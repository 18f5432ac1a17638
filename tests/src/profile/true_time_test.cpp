/*
 * Checks the game's clock, which reads the device clock once when it starts and then adds the real
 * duration of each frame, and the tasks scheduled on it. Tests set the device time through the
 * fixture, start the clock with Ensure and move it on with Step. ProbeTask writes its start and
 * due calls to a log, so the order of events can be compared as a list. Times are counted in ticks
 * of 100 nanoseconds, so one frame at 60 per second is about 166667.
 */
#include "profile/true_time.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/platform/log_capture.hpp"
#include "tests/src/profile/profile_fixture.hpp"

namespace game {
namespace {

using ProfileTrueTime = test::ProfileFixture;

// Records what the clock asks of it; the call it returns is due `dueAfter` after registration.
class ProbeTask : public ScheduledTask {
 public:
  ProbeTask(std::string id, std::vector<std::string>& log, std::optional<Ticks> dueAfter)
      : ScheduledTask(std::move(id)), log_(log), dueAfter_(dueAfter) {}
  // Runs when the clock takes the task in, with the clock's time at that moment. Without a delay
  // it returns no call, and the clock then drops the task. The returned call uses this object, so
  // the task has to live as long as the call can run.
  std::optional<NextCall> OnStart(DateTime time) override {
    log_.push_back("start:" + uniqueID);
    if (!dueAfter_) return std::nullopt;
    return NextCall{time + *dueAfter_, [this] {
                      log_.push_back("due:" + uniqueID);
                      // Read when the call runs, not when it is made, so a test can set it after
                      // creating the task.
                      if (throws) throw std::runtime_error("boom");
                    }};
  }
  bool throws = false;

 private:
  // The log belongs to the test and must outlive the task.
  std::vector<std::string>& log_;
  std::optional<Ticks> dueAfter_;
};

TEST_F(ProfileTrueTime, UnknownUntilTheClockRuns) {
  EXPECT_FALSE(TrueTime::IsKnown());
  try {
    (void)TrueTime::Now();
    FAIL() << "Now() did not fail";
  } catch (const TrueTime::UnknownTime& e) {
    EXPECT_STREQ(e.what(), "Current time is unknow. NTP servers are not avaliable.");
  }
}

TEST_F(ProfileTrueTime, ReadsTheDeviceClockOnceAtStartThenFollowsRealFrameTime) {
  // A frame has to pass first, so that there is a frame duration for the clock to add when it
  // starts.
  Step();
  TrueTime::Ensure();
  ASSERT_TRUE(TrueTime::IsKnown());
  // The first tick is part of the start: this frame's real duration is added at once.
  const DateTime start = deviceNow;
  EXPECT_EQ(TrueTime::Now(), start + Ticks(166667));

  // Moving the device clock a day ahead changes nothing while the game runs.
  deviceNow = deviceNow + std::chrono::days(1);
  Steps(60);
  const auto elapsed = TrueTime::Now() - start;
  // The starting frame and 60 more make 61 frames, or about 10166667 ticks. Rounding each frame to
  // whole ticks adds up to about 20, well inside the 100 allowed.
  EXPECT_NEAR(static_cast<double>(elapsed.count()), 61 * 1e7 / 60, 100);
}

TEST_F(ProfileTrueTime, ARestartReadsTheDeviceClockAgain) {
  TrueTime::Ensure();
  Steps(10);
  deviceNow = deviceNow + std::chrono::days(1);
  // A new run of the game: fresh class-wide state, the clock read again.
  TrueTime::Reset();
  TrueTime::Ensure();
  // The start adds one frame at most to the new reading, so the time lies at or just after the
  // moved device clock and well under a second past it.
  EXPECT_GE(TrueTime::Now(), deviceNow);
  EXPECT_LT(TrueTime::Now(), deviceNow + std::chrono::seconds(1));
}

TEST_F(ProfileTrueTime, PausedTimeScaleStillAdvances) {
  TrueTime::Ensure();
  const DateTime before = TrueTime::Now();
  engine::Time::SetTimeScale(0.0f);
  Steps(120);
  // 120 frames are two seconds of real time, or 2e7 ticks. Scaled game time stays at 0, because no
  // frame ran before the scale was set to 0.
  EXPECT_NEAR(static_cast<double>((TrueTime::Now() - before).count()), 2e7, 200);
  EXPECT_EQ(engine::Time::time(), 0.0);
}

TEST_F(ProfileTrueTime, SurvivesSceneLoads) {
  engine.world().RegisterScene("Other", [] {});
  TrueTime::Ensure();
  const DateTime before = TrueTime::Now();
  engine.world().LoadScene("Other");
  Steps(30);
  EXPECT_NEAR(static_cast<double>((TrueTime::Now() - before).count()), 30 * 1e7 / 60, 100);
}

TEST_F(ProfileTrueTime, OnlyOneDriver) {
  TrueTime* first = TrueTime::Ensure();
  EXPECT_EQ(TrueTime::Ensure(), first);
  const DateTime before = TrueTime::Now();
  engine::GameObject::Create("second")->AddComponent<TrueTime>();
  Steps(6);
  // Six frames are a tenth of a second, or 1e6 ticks; a second component that also drove the clock
  // would make it 2e6.
  EXPECT_NEAR(static_cast<double>((TrueTime::Now() - before).count()), 1e6, 10);
}

TEST_F(ProfileTrueTime, RegistrationsBeforeTheClockIsKnownWaitForIt) {
  auto task = std::make_shared<ProbeTask>("a", log, std::nullopt);
  TrueTime::Schedule(task);
  // The task waits in a list of its own and is not started, because OnStart needs a time and there
  // is none yet. Ensure starts it and empties the list.
  EXPECT_TRUE(TrueTime::tasks().empty());
  EXPECT_EQ(TrueTime::pendingRegistrations(), 1u);
  EXPECT_TRUE(log.empty());
  TrueTime::Ensure();
  EXPECT_EQ(log, (std::vector<std::string>{"start:a"}));
  EXPECT_EQ(TrueTime::pendingRegistrations(), 0u);
}

// Every profile read registers its countdowns; read again and again before the clock is known
// (a profile thrown away each time), the waiting list keeps one per id, not one per read.
TEST_F(ProfileTrueTime, RegistrationsWaitingForTheClockKeepOnePerId) {
  for (int i = 0; i < 3; ++i) TrueTime::Schedule(std::make_shared<ProbeTask>("a", log, std::nullopt));
  TrueTime::Schedule(std::make_shared<ProbeTask>("b", log, std::nullopt));
  EXPECT_EQ(TrueTime::pendingRegistrations(), 2u);
  TrueTime::Ensure();
  EXPECT_EQ(log, (std::vector<std::string>{"start:a", "start:b"}));
  EXPECT_EQ(TrueTime::tasks().size(), 2u);
}

TEST_F(ProfileTrueTime, DuplicateIdsLeaveTheLaterOne) {
  TrueTime::Ensure();
  auto first = std::make_shared<ProbeTask>("DailyMissionSchedule", log, Ticks(std::chrono::hours(1)));
  auto second = std::make_shared<ProbeTask>("DailyMissionSchedule", log, Ticks(std::chrono::hours(1)));
  auto other = std::make_shared<ProbeTask>("other", log, Ticks(std::chrono::hours(1)));
  auto anonymous1 = std::make_shared<ProbeTask>("", log, Ticks(std::chrono::hours(1)));
  auto anonymous2 = std::make_shared<ProbeTask>("", log, Ticks(std::chrono::hours(1)));
  // The order matters: adding second removes first at once and puts second at the end, so the list
  // becomes other, second and the two anonymous tasks. An empty id does not count as a duplicate,
  // which is why both of those stay.
  for (const auto& t : {first, other, second, anonymous1, anonymous2}) TrueTime::Schedule(t);
  ASSERT_EQ(TrueTime::tasks().size(), 4u);
  EXPECT_EQ(TrueTime::tasks()[0], other);
  EXPECT_EQ(TrueTime::tasks()[1], second);
}

TEST_F(ProfileTrueTime, ATaskWithoutACallLeavesAtItsFirstTick) {
  TrueTime::Ensure();
  TrueTime::Schedule(std::make_shared<ProbeTask>("idle", log, std::nullopt));
  ASSERT_EQ(TrueTime::tasks().size(), 1u);
  Step();  // Update finds no call and queues the removal...
  EXPECT_EQ(TrueTime::tasks().size(), 1u);
  Step();  // ...which happens at the start of the next tick.
  EXPECT_TRUE(TrueTime::tasks().empty());
}

TEST_F(ProfileTrueTime, DueCallsRunEveryTickUntilTheActionActs) {
  TrueTime::Ensure();
  // Frames of 16.7 ms pass the 40 ms mark at the third step. Nothing gives the task a new call
  // afterwards, so the same one is due again on the fourth.
  auto task = std::make_shared<ProbeTask>("t", log, Ticks(std::chrono::milliseconds(40)));
  TrueTime::Schedule(task);
  Step();  // 16.7 ms
  Step();  // 33.3 ms
  EXPECT_EQ(log, (std::vector<std::string>{"start:t"}));
  Step();  // 50 ms: due
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"start:t", "due:t", "due:t"}));
}

TEST_F(ProfileTrueTime, AnActionThatThrowsIsLoggedAndTheClockGoesOn) {
  TrueTime::Ensure();
  engine::LogCapture capture;
  // Scheduled ahead of the good task, so an exception that escaped would keep the good one from
  // running. A delay of 0 makes both due at the next step, not inside Schedule.
  auto bad = std::make_shared<ProbeTask>("bad", log, Ticks(0));
  bad->throws = true;
  auto good = std::make_shared<ProbeTask>("good", log, Ticks(0));
  TrueTime::Schedule(bad);
  TrueTime::Schedule(good);
  const DateTime before = TrueTime::Now();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"start:bad", "start:good", "due:bad", "due:good"}));
  EXPECT_TRUE(capture.Contains(spdlog::level::err, "boom"));
  EXPECT_GT(TrueTime::Now(), before);
}

TEST_F(ProfileTrueTime, UnscheduleTakesEffectAtTheNextTick) {
  TrueTime::Ensure();
  auto task = std::make_shared<ProbeTask>("t", log, Ticks(0));
  TrueTime::Schedule(task);
  TrueTime::Unschedule(*task);
  EXPECT_EQ(TrueTime::tasks().size(), 1u);
  Step();
  EXPECT_TRUE(TrueTime::tasks().empty());
  // The task was due at once, yet its call is not in the log: the removal is carried out at the
  // start of the tick, before due calls run.
  EXPECT_EQ(log, (std::vector<std::string>{"start:t"}));
}

}  // namespace
}  // namespace game
