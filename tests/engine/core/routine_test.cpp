/*
 * Fixes where in a frame a coroutine resumes after each kind of wait, and what ends it. A marker
 * component logs "U" and "L" entries around the routine's own entries, so one list shows both the
 * frame and the place within it. Routines run at once up to their first wait inside
 * StartCoroutine; after that they go on after Update or, for EndOfFrame, after LateUpdate. They
 * belong to the component that started them and stop when it goes away or its object turns
 * inactive, which the tests observe through tick counts, the returned handle and a guard held in
 * the coroutine's frame.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "support/engine_fixture.hpp"

using engine::Coroutine;
using engine::GameObject;
using engine::Routine;
using engine::Time;
using Strings = std::vector<std::string>;

namespace {

// Logs "U<frame>" and "L<frame>" so a routine's "R<frame>" can be placed in the frame.
class FrameMarks : public engine::Component {
 public:
  explicit FrameMarks(std::vector<std::string>& log) : log_(log) {}
  void Update() override {
    log_.push_back("U" + std::to_string(Time::frameCount()));
    // The hook is optional and calling an empty std::function throws, hence the check. It runs
    // after the "U" entry, so whatever it logs or starts comes later in the list.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { log_.push_back("L" + std::to_string(Time::frameCount())); }
  std::function<void()> onUpdate;

 private:
  std::vector<std::string>& log_;
};

// The frame number is read when this is called, so routines call it after a wait to record the
// frame they resumed in.
std::string Mark() { return "R" + std::to_string(Time::frameCount()); }

// Flips a flag when the routine's frame is destroyed, so tests can see it was cleaned up.
struct FrameGuard {
  bool* destroyed;
  // As a local of the routine, the guard is destroyed with the coroutine's frame, even if the
  // routine is still suspended and never reaches its end.
  ~FrameGuard() { *destroyed = true; }
};

// An empty component is enough, since starting and stopping routines comes from the base class.
class RoutineHost : public engine::Component {};

}  // namespace

class CoreRoutine : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    host = GameObject::Create("host");
    marks = host->AddComponent<FrameMarks>(log);
    runner = host->AddComponent<RoutineHost>();
  }
  GameObject* host = nullptr;
  FrameMarks* marks = nullptr;
  RoutineHost* runner = nullptr;
};

// Each awaitable started before frame 1 resumes at a fixed point of a fixed frame.
struct ResumeCase {
  const char* name;
  // This makes the routine rather than holding one, because the log it writes to only exists once
  // the test's fixture has been built.
  std::function<Routine(std::vector<std::string>&)> routine;
  int frames;
  Strings expected;
};
// GoogleTest calls this to show a parameter by its name in messages instead of dumping its bytes.
void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class CoreRoutineResume : public CoreRoutine, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(CoreRoutineResume, ResumesAtItsPointOfTheFrame) {
  runner->StartCoroutine(GetParam().routine(log));
  Steps(GetParam().frames);
  EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Awaitables, CoreRoutineResume,
    ::testing::Values(
        ResumeCase{"RunsAtOnceUpToTheFirstWait",
                   [](Strings& log) -> Routine {
                     // Logged inside StartCoroutine, which is why "begin" stands before "U1".
                     log.push_back("begin");
                     co_await engine::NextFrame{};
                   },
                   1, {"begin", "U1", "L1"}},
        ResumeCase{"NextFrameResumesAfterTheNextUpdate",
                   [](Strings& log) -> Routine {
                     co_await engine::NextFrame{};
                     log.push_back(Mark());
                     co_await engine::NextFrame{};
                     log.push_back(Mark());
                   },
                   3, {"U1", "R1", "L1", "U2", "R2", "L2", "U3", "L3"}},
        ResumeCase{"EndOfFrameResumesAfterLateUpdateOfTheSameFrame",
                   [](Strings& log) -> Routine {
                     // Started before frame 1, the wait ends in frame 1 itself; the second one,
                     // begun after that frame's LateUpdate, has to last until frame 2.
                     co_await engine::EndOfFrame{};
                     log.push_back(Mark());
                     co_await engine::EndOfFrame{};
                     log.push_back(Mark());
                   },
                   2, {"U1", "L1", "R1", "U2", "L2", "R2"}},
        ResumeCase{"WaitForSecondsCountsGameTime",
                   [](Strings& log) -> Routine {
                     // Game time reaches 1/60 s in frame 1 and 2/60 s in frame 2, so the routine
                     // goes on in frame 2, after Update.
                     co_await engine::WaitForSeconds{2.0f / 60.0f};
                     log.push_back(Mark());
                   },
                   3, {"U1", "L1", "U2", "R2", "L2", "U3", "L3"}},
        ResumeCase{"WaitForZeroSecondsStillYieldsAFrame",
                   [](Strings& log) -> Routine {
                     // A wait that is already over still suspends the routine, so "U1" comes
                     // before "R1".
                     co_await engine::WaitForSeconds{0.0f};
                     log.push_back(Mark());
                   },
                   1, {"U1", "R1", "L1"}},
        ResumeCase{"AwaitedRoutineRunsAtOnceAndTheCallerGoesOnWhenItEnds",
                   [](Strings& log) -> Routine {
                     auto child = [](Strings& l) -> Routine {
                       l.push_back("child");
                       co_await engine::NextFrame{};
                       l.push_back("child-" + Mark());
                     };
                     // The parent goes on in the very frame in which the child ends, right after
                     // it and without waiting for another Update: "child-R1" is followed by
                     // "parent-R1".
                     co_await child(log);
                     log.push_back("parent-" + Mark());
                   },
                   2, {"child", "U1", "child-R1", "parent-R1", "L1", "U2", "L2"}}),
    [](const ::testing::TestParamInfo<ResumeCase>& p) { return std::string(p.param.name); });

TEST_F(CoreRoutine, StartedInsideUpdateNextFrameWaitsForTheFollowingFrame) {
  marks->onUpdate = [this] {
    // The hook runs on each Update, so this limits it to one start; otherwise frame 2 would start
    // a second routine.
    if (Time::frameCount() != 1) return;
    runner->StartCoroutine([](Strings& l) -> Routine {
      co_await engine::NextFrame{};
      l.push_back(Mark());
    }(log));
  };
  Steps(2);
  // The routines resume after Update, but one started during frame 1's Update is not picked up by
  // that same frame. Its wait ends in frame 2.
  EXPECT_EQ(log, (Strings{"U1", "L1", "U2", "R2", "L2"}));
}

TEST_F(CoreRoutine, WaitUntilAndWaitWhileCheckAfterUpdate) {
  bool open = false;
  // The flag changes in Update and the conditions are tested after it, so the wait ends in the
  // same frame: the flag opens in frame 3 and "until-R3" follows "U3".
  marks->onUpdate = [&] { open = Time::frameCount() >= 3; };
  runner->StartCoroutine([](Strings& l, bool& flag) -> Routine {
    co_await engine::WaitUntil{[&flag] { return flag; }};
    l.push_back("until-" + Mark());
    co_await engine::WaitWhile{[&flag] { return flag; }};
    l.push_back("while-" + Mark());
  }(log, open));
  Steps(4);
  // In frame 5 the new hook closes the flag, which ends the WaitWhile there.
  marks->onUpdate = [&] { open = false; };
  Step();
  EXPECT_EQ(log, (Strings{"U1", "L1", "U2", "L2", "U3", "until-R3", "L3", "U4", "L4", "U5", "while-R5", "L5"}));
}

TEST_F(CoreRoutine, GameTimeWaitsFreezeWhileRealTimeWaitsGoOnUnderPause) {
  std::vector<std::string> events;
  runner->StartCoroutine([](Strings& e) -> Routine {
    co_await engine::WaitForSeconds{0.05f};
    e.push_back("game");
  }(events));
  runner->StartCoroutine([](Strings& e) -> Routine {
    co_await engine::WaitForSecondsRealtime{0.05f};
    e.push_back("real");
  }(events));
  Time::SetTimeScale(0.0f);
  // Ten frames are about 0.167 s of real time, well past 0.05 s, while game time stands still at
  // scale 0.
  Steps(10);
  EXPECT_EQ(events, (Strings{"real"}));
  Time::SetTimeScale(1.0f);
  // The wait needs 0.05 s, exactly three frames; the fourth leaves room for rounding.
  Steps(4);
  EXPECT_EQ(events, (Strings{"real", "game"}));
}

TEST_F(CoreRoutine, HandleReportsRunningThenDone) {
  Coroutine c = runner->StartCoroutine([]() -> Routine { co_await engine::NextFrame{}; }());
  EXPECT_TRUE(c.IsRunning());
  Step();
  EXPECT_TRUE(c.IsDone());
  EXPECT_FALSE(c.WasStopped());
}

TEST_F(CoreRoutine, AwaitingAStartedRoutineWaitsForIt) {
  Coroutine first = runner->StartCoroutine([](Strings& l) -> Routine {
    co_await engine::WaitForSeconds{3.0f / 60.0f};
    l.push_back("first-" + Mark());
  }(log));
  // The handle is passed by value, so the routine keeps its own copy while it waits.
  runner->StartCoroutine([](Strings& l, Coroutine f) -> Routine {
    co_await f;
    l.push_back("second-" + Mark());
  }(log, first));
  Steps(3);
  // Three frames make the 3/60 s wait, and the waiting routine goes on in the same frame as soon
  // as the first one ends.
  EXPECT_EQ(log, (Strings{"U1", "L1", "U2", "L2", "U3", "first-R3", "second-R3", "L3"}));
}

// How a routine's host goes away, and whether the routine's frame is freed at once.
struct StopCase {
  const char* name;
  std::function<void(GameObject& host, GameObject& parent, RoutineHost& runner)> stop;
  bool hostSurvives;
  // A destroyed host lives to the end of the frame, so its routine resumes once more.
  int ticksAfterStop;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class CoreRoutineStop : public testing_support::EngineFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CoreRoutineStop, RoutineNeverResumesAgainAndItsFrameIsFreed) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* host = GameObject::Create("host", &parent->transform());
  auto* runner = host->AddComponent<RoutineHost>();
  int ticks = 0;
  bool frameFreed = false;
  Coroutine c = runner->StartCoroutine([](int& t, bool& freed) -> Routine {
    FrameGuard guard{&freed};
    // The loop has no end of its own, so the guard's flag can only be set by the routine being
    // stopped.
    for (;;) {
      co_await engine::NextFrame{};
      ++t;
    }
  }(ticks, frameFreed));
  Steps(2);
  ASSERT_EQ(ticks, 2);
  GetParam().stop(*host, *parent, *runner);
  Steps(3);
  // Deactivating or stopping takes effect at once and leaves 2 ticks. A destroyed host or
  // component still lives through frame 3, which adds one more.
  EXPECT_EQ(ticks, GetParam().ticksAfterStop);
  EXPECT_TRUE(frameFreed);
  EXPECT_TRUE(c.WasStopped());
  // After a destroy case the host pointer is no longer valid, so only surviving hosts may be used
  // again.
  if (GetParam().hostSurvives) {
    // A reactivated host does not bring old routines back.
    parent->SetActive(true);
    // Both objects are switched on because the cases turn off different ones; for the one that is
    // already active this changes nothing.
    host->SetActive(true);
    Steps(2);
    EXPECT_EQ(ticks, GetParam().ticksAfterStop);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, CoreRoutineStop,
    ::testing::Values(
        StopCase{"HostDeactivated", [](GameObject& h, GameObject&, RoutineHost&) { h.SetActive(false); }, true, 2},
        StopCase{"ParentDeactivated", [](GameObject&, GameObject& p, RoutineHost&) { p.SetActive(false); }, true, 2},
        StopCase{"HostDestroyed", [](GameObject& h, GameObject&, RoutineHost&) { GameObject::Destroy(&h); }, false, 3},
        StopCase{"HostComponentDestroyed", [](GameObject&, GameObject&, RoutineHost& r) { GameObject::Destroy(&r); },
                 false, 3},
        StopCase{"StopAllCoroutines", [](GameObject&, GameObject&, RoutineHost& r) { r.StopAllCoroutines(); }, true, 2}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

TEST_F(CoreRoutine, DisablingTheComponentKeepsItsRoutinesRunning) {
  int ticks = 0;
  runner->StartCoroutine([](int& t) -> Routine {
    for (;;) {
      co_await engine::NextFrame{};
      ++t;
    }
  }(ticks));
  // Only the component is disabled; its object stays active, and that is what the routine depends
  // on.
  runner->SetEnabled(false);
  Steps(3);
  EXPECT_EQ(ticks, 3);
}

TEST_F(CoreRoutine, RoutineThatDeactivatesItsOwnHostStopsCleanly) {
  int after = 0;
  bool freed = false;
  runner->StartCoroutine([](GameObject& h, int& a, bool& f) -> Routine {
    FrameGuard guard{&f};
    co_await engine::NextFrame{};
    // The routine is stopped while it is running, so its frame cannot be freed on the spot. The
    // code up to the next wait still runs, which makes the count 1, and the frame is gone by the
    // end of the test.
    h.SetActive(false);
    ++a;  // the rest of this step still runs; the next wait never ends
    co_await engine::NextFrame{};
    ++a;
  }(*host, after, freed));
  Steps(3);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(freed);
}

TEST_F(CoreRoutine, StartOnAnInactiveObjectIsRefused) {
  host->SetActive(false);
  bool ran = false;
  Coroutine c = runner->StartCoroutine([](bool& r) -> Routine {
    r = true;
    co_return;
  }(ran));
  // The handle is empty and the body never began, although a routine on an active object would
  // have run at once.
  EXPECT_FALSE(c);
  EXPECT_FALSE(ran);
}

TEST_F(CoreRoutine, StopCoroutineEndsOnlyThatRoutine) {
  int a = 0;
  int b = 0;
  // The lambda captures nothing and takes the counter as a parameter, so the two routines made
  // from it share no state.
  auto counter = [](int& n) -> Routine {
    for (;;) {
      co_await engine::NextFrame{};
      ++n;
    }
  };
  Coroutine first = runner->StartCoroutine(counter(a));
  runner->StartCoroutine(counter(b));
  Step();
  runner->StopCoroutine(first);
  Steps(2);
  // Both tick in frame 1; the first is then stopped, and the second goes on through frames 2 and
  // 3.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
}
