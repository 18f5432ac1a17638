/*
 * Checks that clips registered by name on a panel play, end and report back, and that a canvas
 * group governs drawing and raycasts for its subtree. The fixture gives each test a canvas and a
 * 400 x 400 panel whose clips tween the panel's own scale, so progress is read from its local x
 * scale. Callbacks bump counters captured by reference.
 */
#include "engine/ui/ui_animation.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_input.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace {

class UiAnimationTest : public ui_test::UiFixture {
 protected:
  UiAnimationTest() {
    canvas = MakeCanvas();
    panel = MakeImage("panel", canvas->transform(), {400, 400});
    anim = panel->gameObject().AddComponent<engine::UiAnimation>();
    engine::Transform* t = &panel->transform();
    // Targets are absolute scales, so Shrink ends at 0.5 even when it starts from 2.
    anim->AddClip("Grow", [t](engine::Sequence& s) { s.Append(engine::Tweens::Scale(*t, 2.0f, 0.5f)); });
    anim->AddClip("Shrink", [t](engine::Sequence& s) { s.Append(engine::Tweens::Scale(*t, 0.5f, 0.5f)); });
  }
  float Scale() const { return panel->transform().localScale().x; }

  engine::Canvas* canvas = nullptr;
  engine::Image* panel = nullptr;
  engine::UiAnimation* anim = nullptr;
};

TEST_F(UiAnimationTest, AClipPlaysOnRealTimeAndReportsItsEndOnce) {
  engine::Time::SetTimeScale(0.0f);  // the game is paused: menus still move
  int ends = 0;
  ASSERT_TRUE(anim->Play("Grow", [&] { ++ends; }));
  // At 60 frames a second this is 0.25 s, half the clip; the later 30 steps reach 0.75 s, past its
  // end.
  Steps(15);
  EXPECT_GT(Scale(), 1.0f);
  EXPECT_LT(Scale(), 2.0f);
  EXPECT_TRUE(anim->isPlaying());
  Steps(30);
  EXPECT_FLOAT_EQ(Scale(), 2.0f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(anim->isPlaying());
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(UiAnimationTest, StartingAnotherClipEndsThePlayingOneAtItsEndWithoutItsCallback) {
  int growEnds = 0;
  int shrinkEnds = 0;
  anim->Play("Grow", [&] { ++growEnds; });
  Steps(5);
  anim->Play("Shrink", [&] { ++shrinkEnds; });
  // Grow was completed (scale 2) and Shrink starts from there.
  EXPECT_EQ(anim->clipName(), "Shrink");
  Steps(40);
  EXPECT_FLOAT_EQ(Scale(), 0.5f);
  EXPECT_EQ(growEnds, 0) << "a clip cut short reported an end";
  EXPECT_EQ(shrinkEnds, 1);
}

TEST_F(UiAnimationTest, AnUnknownClipChangesNothingAndADestroyedOwnerCallsNothing) {
  EXPECT_FALSE(anim->Play("Nope"));
  EXPECT_EQ(anim->playCount(), 0);
  int ends = 0;
  anim->Play("Grow", [&] { ++ends; });
  engine::GameObject::Destroy(&panel->gameObject());
  // 40 steps outlast the 0.5 s clip, so a callback that survived its owner would have fired by
  // now.
  Steps(40);
  EXPECT_EQ(ends, 0);
}

TEST_F(UiAnimationTest, ACanvasGroupFadesItsWholeSubtreeAndCanStopTaps) {
  auto* group = panel->gameObject().AddComponent<engine::CanvasGroup>();
  MakeImage("child", panel->transform(), {100, 100});
  const engine::Vector2 middle{270, 480};
  Step();
  EXPECT_GT(engine.drawList().vertices().size(), 0u);
  EXPECT_NE(engine::UiInput::Raycast(middle), nullptr);
  group->SetAlpha(0.0f);
  Step();
  EXPECT_EQ(engine.drawList().vertices().size(), 0u) << "a faded-out group still drew";
  group->SetAlpha(0.5f);
  group->SetAlpha(std::nanf(""));  // refused
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  // Alpha is still 0.5 here, so the lost hit comes from this flag and not from a faded-out group.
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(engine::UiInput::Raycast(middle), nullptr);
}

}  // namespace
