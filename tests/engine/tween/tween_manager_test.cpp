/*
 * Checks the tween manager's bookkeeping: records are reused, callbacks may kill, complete or
 * start tweens while the manager is updating, and handles stop naming tweens that are gone. Most
 * tests start tweens, step frames at 60 per second and then compare values, counters and
 * ActiveCount. The loop cases run one linear tween through a table of loop settings. The last test
 * creates its engines itself, because it needs one to end before the next begins.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tweens.hpp"
#include "tween_fixture.hpp"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;
using engine::Tweens;
using engine::Vector3;
using Strings = std::vector<std::string>;

class TweenManagerTest : public testing_support::TweenFixture {
 protected:
  TweenManager& manager() { return TweenManager::Current(); }
};

// The last tween of a round ends after 0.39 s of delay and 0.1 s of movement, about 30 frames, so
// 40 frames finish them all. The pool staying at 40 over five rounds shows that records are
// reused.
TEST_F(TweenManagerTest, FinishedTweensGiveTheirRecordsBack) {
  GameObject* box = MakeObject("box");
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 40; ++i) Tweens::MoveX(box->transform(), static_cast<float>(i), 0.1f).SetDelay(0.01f * i);
    EXPECT_EQ(manager().ActiveCount(), 40u);
    Steps(40);
    EXPECT_EQ(manager().ActiveCount(), 0u);
    EXPECT_EQ(manager().PoolSize(), 40u) << "round " << round;
  }
}

TEST_F(TweenManagerTest, ACallbackMayKillEveryOtherTweenAndStartNewOnes) {
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 100; ++i) boxes.push_back(MakeObject("box" + std::to_string(i)));
  int completions = 0;
  Tween replacement;
  for (int i = 0; i < 100; ++i) {
    // The first box finishes first; its callback clears the field and starts one new tween.
    Tweens::MoveY(boxes[i]->transform(), 5, 0.1f + 0.01f * i).OnComplete([&, i] {
      ++completions;
      if (i != 0) return;
      // 99 and not 100: the tween whose callback is running no longer counts as one to kill.
      EXPECT_EQ(Tweens::KillAll(), 99);
      replacement = Tweens::MoveX(boxes[0]->transform(), 3, 0.1f).OnComplete([&] { ++completions; });
    });
  }
  Steps(120);
  // One completion from the first box and one from its replacement; the killed tweens must not
  // report any.
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(boxes[0]->transform().position(), (Vector3{3, 5, 0}));
  EXPECT_FALSE(replacement.IsActive());
  EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, ACallbackMayEndItsOwnTweenOrTheOnesOfItsTarget) {
  GameObject* box = MakeObject("box");
  GameObject* other = MakeObject("other");
  int updates = 0;
  int completions = 0;
  // Declared before it is assigned, because the callback captures the handle by reference and
  // kills through it.
  Tween self;
  self = Tweens::MoveX(box->transform(), 5, 1).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  });
  Tweens::Scale(box->transform(), 2.0f, 1).OnComplete([&] { ++completions; });
  // This tween ends itself on its first update by killing its target's tweens, so its completion
  // never counts and the scale stays short of 2.
  Tweens::Scale(other->transform(), 2.0f, 1).OnUpdate([&] { Tweens::Kill(*other); }).OnComplete([&] { ++completions; });
  Steps(80);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(completions, 1);  // only the scale of `box`
  EXPECT_EQ(box->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_NE(other->transform().localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenManagerTest, CompletionsMayCompleteOtherTweensInTurn) {
  Strings order;
  Tween c = Tweens::DelayedCall(5, [&] { order.push_back("c"); });
  Tween b = Tweens::DelayedCall(5, [&] {
    order.push_back("b");
    c.Complete();
  });
  Tweens::DelayedCall(0.1f, [&] {
    order.push_back("a");
    b.Complete();
    // b is already complete, so this second call must do nothing, and "b" appears once in the
    // order.
    b.Complete();
  });
  Steps(10);
  EXPECT_EQ(order, (Strings{"a", "b", "c"}));
  EXPECT_EQ(manager().ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, KillingATargetEndsOnlyTheTweensBoundToIt) {
  GameObject* box = MakeObject("box");
  GameObject* other = MakeObject("other");
  float fill = 0.0f;
  int completions = 0;
  auto count = [&] { ++completions; };
  Tweens::MoveX(box->transform(), 5, 1).OnComplete(count);
  Tweens::Rotate(box->transform(), 90, 1).OnComplete(count);
  // This tween only knows two functions, so SetTarget is what ties it to the box and lets Kill
  // find it.
  Tweens::To([&] { return fill; }, [&](float v) { fill = v; }, 1, 1).SetTarget(*box).OnComplete(count);
  const Tween unrelated = Tweens::MoveX(other->transform(), 5, 1).OnComplete(count);
  Steps(10);

  // With true, the killed tweens jump to their end values and run their completion callbacks; the
  // return value counts them.
  EXPECT_EQ(Tweens::Kill(*box, true), 3);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(box->transform().position().x, 5.0f);
  EXPECT_EQ(box->transform().localRotation(), 90.0f);
  EXPECT_EQ(fill, 1.0f);
  EXPECT_TRUE(unrelated.IsActive());
  EXPECT_EQ(Tweens::Kill(*box), 0);
}

// Where a linear 0-to-10 tween of 1 s per loop stands after some time.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  // Frames to step, 60 to each second of the tween.
  int frames;
  float expected;
  bool active;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

// TweenManagerTest already brings the test base class, so only the parameter interface is added.
class TweenLoops : public TweenManagerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, GoRoundAsAsked) {
  float value = 0.0f;
  const Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10, 1)
                          .SetEase(Ease::Linear)
                          .SetLoops(GetParam().loops, GetParam().type);
  Steps(GetParam().frames);
  // One frame moves the value by 10/60, about 0.17, so the tolerance allows for being one frame
  // off.
  EXPECT_NEAR(value, GetParam().expected, 0.2f);
  EXPECT_EQ(tween.IsActive(), GetParam().active);
}

// 90 frames are 1.5 s, half way through the second loop: 5. For the yoyo, 75 frames are a quarter
// of the way back: 7.5. The endless one stands at 10.25 s, so 2.5. 121 and 181 frames go one past
// the end.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoops,
                         ::testing::Values(LoopCase{"RestartBeginsAgainFromTheStart", 3, LoopType::Restart, 90, 5,
                                                    true},
                                           LoopCase{"RestartEndsOnTheEnd", 3, LoopType::Restart, 181, 10, false},
                                           LoopCase{"YoyoComesBack", 2, LoopType::Yoyo, 75, 7.5f, true},
                                           LoopCase{"YoyoOfTwoEndsOnTheStart", 2, LoopType::Yoyo, 121, 0, false},
                                           LoopCase{"YoyoOfThreeEndsOnTheEnd", 3, LoopType::Yoyo, 181, 10, false},
                                           LoopCase{"EndlessKeepsGoing", -1, LoopType::Restart, 615, 2.5f, true}),
                         [](const ::testing::TestParamInfo<LoopCase>& p) { return std::string(p.param.name); });

TEST_F(TweenManagerTest, APausedTweenHoldsItsValueAndClock) {
  GameObject* box = MakeObject("box");
  Tween move = Tweens::MoveX(box->transform(), 10, 1).SetEase(Ease::Linear);
  Steps(15);
  move.Pause();
  const float x = box->transform().position().x;
  const float elapsed = move.Elapsed();
  EXPECT_FALSE(move.IsPlaying());
  Steps(60);
  EXPECT_EQ(box->transform().position().x, x);
  EXPECT_EQ(move.Elapsed(), elapsed);
  EXPECT_TRUE(move.IsActive());
  move.Play();
  // 15 frames ran before the pause, so 45 of the 60 remain; the paused frames must not count.
  EXPECT_EQ(StepUntil([&] { return !move.IsActive(); }), 45);
}

TEST(TweenManagerLifetime, AHandleFromAnEarlierEngineNamesNothingInTheNextOne) {
  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  Tween old;
  {
    engine::Engine first(settings);
    float v = 0.0f;
    old = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 10);
    ASSERT_TRUE(old.IsActive());
  }  // the manager goes with its engine, tweens and all
  EXPECT_FALSE(old.IsActive());
  engine::Engine second(settings);
  float w = 0.0f;
  const Tween fresh = Tweens::To([&] { return w; }, [&](float x) { w = x; }, 1, 10);
  // The fresh tween is the first of its manager, just as the old one was, so a handle must tell
  // managers apart and not only positions.
  EXPECT_FALSE(old.IsActive());
  // Killing through the outdated handle must leave the new tween alone.
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}
