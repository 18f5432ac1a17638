/*
 * Checks the tweens for UI components: image fill, label text and counts, and anchored position.
 * Each test builds a component, starts a tween on it and steps 1/60 s frames to points worked out
 * from the duration, reading the value part way and at the end.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tween_fixture.hpp"

using engine::GameObject;
using engine::Image;
using engine::Tween;
using engine::UiTweens;

class TweenUi : public testing_support::TweenFixture {};

TEST_F(TweenUi, TheBossBarDropsFastAndItsTrailFollowsSlowly) {
  // Health from full to 40 %: the front bar over 0.6 x 0.5 s, the trailing one over 0.6 x 6 s.
  GameObject* bar = MakeObject("bar");
  auto* front = bar->AddComponent<Image>();
  auto* trail = GameObject::Create("trail", &bar->transform())->AddComponent<Image>();
  front->SetFilled(Image::FillMethod::Horizontal, 0, 1.0f);
  trail->SetFilled(Image::FillMethod::Horizontal, 0, 1.0f);
  UiTweens::Fill(*front, 0.4f, 0.6f * 0.5f);
  const Tween slow = UiTweens::Fill(*trail, 0.4f, 0.6f * 6.0f);
  // The front bar's 0.3 s is exactly 18 frames. The trailing one needs 3.6 s, or 216, so it has
  // barely begun; the 200 steps further down take it to 218.
  Steps(18);
  EXPECT_EQ(front->fillAmount(), 0.4f);
  EXPECT_GT(trail->fillAmount(), 0.6f);
  Steps(200);
  EXPECT_EQ(trail->fillAmount(), 0.4f);
  EXPECT_FALSE(slow.IsActive());
}

TEST_F(TweenUi, ALabelCountsItsNewTextInAndTheTweenDiesWithIt) {
  GameObject* row = MakeObject("row");
  auto* count = row->AddComponent<engine::Label>();
  count->SetText("x0");
  UiTweens::Text(*count, "x12", 1).SetEase(engine::Ease::Linear);
  Steps(45);
  EXPECT_EQ(count->text(), "x1");  // two of three characters of "x12" over the old "x0"
  Steps(15);
  EXPECT_EQ(count->text(), "x12");

  int completions = 0;
  const Tween again = UiTweens::Text(*count, "x999", 1).OnComplete([&] { ++completions; });
  Steps(5);
  // Removes only the label, while its row stays. The 70 steps after it run past the tween's full
  // 60 frames, so a late completion would be counted.
  GameObject::Destroy(count);
  Steps(70);
  EXPECT_FALSE(again.IsActive());
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenUi, APageSlidesToAWholeCanvasUnit) {
  GameObject* page = MakeObject("page");
  auto* rect = page->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({0, 50});
  // Only x is tweened, and y has to stay at 50 in every frame. Snapping rounds the values in
  // between as well as the last.
  UiTweens::AnchorPosX(*rect, -1037, 0.5f).SetSnapping(true);
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    ASSERT_EQ(rect->anchoredPosition().x, std::round(rect->anchoredPosition().x));
    ASSERT_EQ(rect->anchoredPosition().y, 50.0f);
  }
  EXPECT_EQ(rect->anchoredPosition().x, -1037.0f);
}

TEST_F(TweenUi, ARewardRowCountsUpBehindItsPlusSign) {
  GameObject* row = MakeObject("row");
  auto* reward = row->AddComponent<engine::Label>();
  reward->SetText("+0");
  // At half time the value is 250 x 0.75 = 187.5, which lround takes away from zero to 188, so the
  // label has to read "+188".
  UiTweens::Count(*reward, 0, 250, 0.5f, "+");
  Steps(15);
  // Half the time, out-quad: three quarters of the way.
  EXPECT_EQ(reward->text(), "+" + std::to_string(static_cast<int>(std::lround(250 * 0.75))));
  Steps(15);
  EXPECT_EQ(reward->text(), "+250");
}
