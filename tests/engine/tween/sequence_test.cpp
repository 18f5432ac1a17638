/*
 * Checks that a sequence plays tweens, callbacks and pauses on one timeline, and how killing,
 * completing, nesting and lost targets affect it. Move and Mark append names to a shared log, so
 * most tests compare one list of names for both content and order. A sequence is built first and
 * then driven by Steps at 60 frames per second, and once it has started it accepts no further
 * steps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/log_capture.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tweens.hpp"
#include "tween_fixture.hpp"

using engine::Ease;
using engine::GameObject;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;
using Strings = std::vector<std::string>;

class TweenSequence : public testing_support::TweenFixture {
 protected:
  // A linear move of `box` that logs its name when it completes.
  Tween Move(GameObject* box, Vector3 to, float seconds, const std::string& name) {
    // The name is captured by copy, because the callback runs frames after this call has returned.
    return Tweens::Move(box->transform(), to, seconds).SetEase(Ease::Linear).OnComplete([this, name] {
      log.push_back(name);
    });
  }
  std::function<void()> Mark(const std::string& name) {
    return [this, name] { log.push_back(name); };
  }
};

// "inserted" fires at 0.25 s, "first" and "between" at 0.5, "joined" at 0.75, "second" at 1 and
// "last" at 1.25, after the interval. Join starts beside the step appended before it, so it adds
// no length here.
TEST_F(TweenSequence, PlaysItsStepsInTimelineOrder) {
  GameObject* box = MakeObject("box");
  GameObject* flag = MakeObject("flag");
  Sequence seq = Tweens::NewSequence();
  seq.Append(Move(box, {2, 0, 0}, 0.5f, "first"))
      .AppendCallback(Mark("between"))
      .Append(Move(box, {2, 2, 0}, 0.5f, "second"))
      .Join(Move(flag, {0, 1, 0}, 0.25f, "joined"))
      .InsertCallback(0.25f, Mark("inserted"))
      .AppendInterval(0.25f)
      .AppendCallback(Mark("last"));
  seq.OnComplete(Mark("done"));
  EXPECT_NEAR(seq.Duration(), 1.25f, 1e-6f);

  Steps(45);
  // 0.75 s in: the second move started where the first ended and is half way up.
  EXPECT_NEAR(box->transform().position().x, 2.0f, 1e-5f);
  // The second move must read its start when it begins, not when it is created. Starting from the
  // box's original place, x would be only 1 at this point.
  EXPECT_NEAR(box->transform().position().y, 1.0f, 0.05f);
  Steps(40);
  EXPECT_EQ(log, (Strings{"inserted", "first", "between", "joined", "second", "last", "done"}));
  EXPECT_EQ(box->transform().position(), (Vector3{2, 2, 0}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequence, KillingItEndsItsStepsWithoutCallbacks) {
  GameObject* box = MakeObject("box");
  Tween step = Move(box, {4, 0, 0}, 1, "step");
  Sequence seq = Tweens::NewSequence().Append(step).AppendCallback(Mark("after"));
  seq.OnComplete(Mark("done"));
  Steps(20);
  seq.Kill();
  EXPECT_FALSE(step.IsActive());
  // 80 frames in all, past the step's 1 s, so a step that had survived would have logged by now.
  Steps(60);
  EXPECT_TRUE(log.empty());
  EXPECT_LT(box->transform().position().x, 4.0f);
}

TEST_F(TweenSequence, CompletingItRunsTheRestInOrder) {
  GameObject* box = MakeObject("box");
  Sequence seq = Tweens::NewSequence()
                     .Append(Move(box, {1, 0, 0}, 1, "a"))
                     .AppendCallback(Mark("b"))
                     .Append(Move(box, {1, 3, 0}, 1, "c"));
  seq.OnComplete(Mark("done"));
  Steps(10);
  // No frame is stepped after this, so the remaining steps and callbacks must run inside the call,
  // including the move that had not begun.
  seq.Complete();
  EXPECT_EQ(log, (Strings{"a", "b", "c", "done"}));
  EXPECT_EQ(box->transform().position(), (Vector3{1, 3, 0}));
}

// The doomed move leaves no log entry, yet the callback after it still waits for the joined move
// to end at 0.5 s.
TEST_F(TweenSequence, AStepWhoseTargetDiesIsDroppedAndTheRestPlays) {
  GameObject* box = MakeObject("box");
  GameObject* doomed = MakeObject("doomed");
  Sequence seq = Tweens::NewSequence()
                     .Append(Move(doomed, {3, 0, 0}, 0.5f, "doomed"))
                     .Join(Move(box, {3, 0, 0}, 0.5f, "box"))
                     .AppendCallback(Mark("after"));
  seq.OnComplete(Mark("done"));
  Steps(5);
  GameObject::Destroy(doomed);
  Steps(40);
  EXPECT_EQ(log, (Strings{"box", "after", "done"}));
}

TEST_F(TweenSequence, ItsStepsFollowTheSequencesClock) {
  engine::Time::SetTimeScale(0.0f);
  GameObject* box = MakeObject("box");
  // The step asks for game time, but the sequence runs on real time and carries it along.
  Sequence seq = Tweens::NewSequence().Append(Move(box, {1, 0, 0}, 0.5f, "moved"));
  seq.SetUpdate(true);
  // With the time scale at 0 game time stands still, so only the real-time clock can finish the
  // move. 31 frames are just over its 0.5 s.
  Steps(31);
  EXPECT_EQ(log, (Strings{"moved"}));
}

TEST_F(TweenSequence, SequencesNest) {
  GameObject* box = MakeObject("box");
  Sequence inner = Tweens::NewSequence().AppendCallback(Mark("inner start")).Append(Move(box, {1, 0, 0}, 0.5f, "a"));
  Sequence outer = Tweens::NewSequence().AppendInterval(0.25f).Append(inner).AppendCallback(Mark("outer end"));
  // 0.25 s of interval plus the inner 0.5 s; callbacks take no time. The inner sequence therefore
  // begins at 0.25 s, after the first 10 frames.
  EXPECT_NEAR(outer.Duration(), 0.75f, 1e-6f);
  Steps(10);
  EXPECT_TRUE(log.empty());
  Steps(40);
  EXPECT_EQ(log, (Strings{"inner start", "a", "outer end"}));
}

TEST_F(TweenSequence, AStartedSequenceTakesNoMoreSteps) {
  GameObject* box = MakeObject("box");
  Sequence seq = Tweens::NewSequence().AppendInterval(1);
  // One frame is enough to start the sequence and close it to new steps.
  Step();
  engine::LogCapture capture;
  const Tween late = Move(box, {1, 0, 0}, 0.25f, "late");
  seq.Append(late);
  EXPECT_TRUE(capture.Contains(spdlog::level::warn, "plays on its own"));
  EXPECT_NEAR(seq.Duration(), 1.0f, 1e-6f);
  // It runs by itself instead, on its own schedule.
  Steps(16);
  EXPECT_EQ(log, (Strings{"late"}));
  // 17 frames have passed, about 0.28 s: enough for the late move's 0.25 s but not for the
  // sequence's 1 s.
  EXPECT_TRUE(seq.IsActive());
}
