/*
 * Checks which graphics count as being under the pointer, whether it is a mouse, a finger or a
 * bare point. Mouse and touch input is queued and needs a Step before it can be asked about, while
 * Raycast and IsOverUi take a pixel directly. At the fixture's 540 x 960 one unit is half a pixel.
 */
#include "engine/ui/ui_input.hpp"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.hpp"

using engine::UiInput;
using engine::Vector2;

class UiPointerOverUi : public ui_test::UiFixture {};

TEST_F(UiPointerOverUi, OnlyActiveRaycastTargetsCount) {
  engine::Canvas* canvas = MakeCanvas();
  // A HUD bar across the top (160 units = 80 px) and a label in the middle.
  engine::Image* bar = MakeImage("bar", canvas->transform(), {0, 160});
  auto* barRect = bar->GetComponent<engine::RectTransform>();
  ASSERT_NE(barRect, nullptr);
  // The anchors span the parent's full width, so a size of 0 across adds nothing to it; the top
  // pivot hangs the bar down from the screen's upper edge.
  barRect->SetAnchors({0, 1}, {1, 1});
  barRect->SetPivot({0.5f, 1});
  auto* label = MakeRect("level", canvas->transform(), {600, 100})->gameObject().AddComponent<engine::Label>();
  label->SetText("Level 3");

  auto over = [&](Vector2 at) {
    engine.input().QueuePointerMove(at);
    Step();
    return UiInput::IsPointerOverUi();
  };
  EXPECT_TRUE(over({270, 40}));
  EXPECT_TRUE(over({539, 1}));
  EXPECT_FALSE(over({270, 81}));
  EXPECT_FALSE(over({270, 480}));  // a label is not a target unless asked
  label->SetRaycastTarget(true);
  EXPECT_TRUE(over({270, 480}));
  EXPECT_EQ(UiInput::Raycast({270, 480}), label);

  bar->SetEnabled(false);
  EXPECT_FALSE(over({270, 40}));
  bar->SetEnabled(true);
  bar->gameObject().SetActive(false);
  EXPECT_FALSE(over({270, 40}));
  bar->gameObject().SetActive(true);
  canvas->SetEnabled(false);
  EXPECT_FALSE(over({270, 40}));
  canvas->SetEnabled(true);
  EXPECT_TRUE(over({270, 40}));
  // Objects that are not under a canvas are never UI.
  engine::GameObject* loose = engine::GameObject::Create("loose");
  loose->AddComponent<engine::RectTransform>()->SetSizeDelta({5000, 5000});
  loose->AddComponent<engine::Image>();
  // Clear of the bar, which ends at 80, and of the label, which covers 455 to 505 down, so only
  // the loose image could answer.
  EXPECT_FALSE(over({270, 480 + 100}));
}

TEST_F(UiPointerOverUi, AFingerOnTheScreenIsThePointer) {
  engine::Canvas* canvas = MakeCanvas();
  MakeImage("button", canvas->transform(), {200, 200});
  // The mouse waits outside the button, which starts at pixel 220 across, so a hit can only come
  // from the finger.
  engine.input().QueuePointerMove({10, 10});
  engine.input().QueueTouchDown(1, {270, 480});
  Step();
  EXPECT_TRUE(UiInput::IsPointerOverUi());
  EXPECT_TRUE(UiInput::PointerDown());
  EXPECT_EQ(UiInput::PointerPosition(), (Vector2{270, 480}));
  engine.input().QueueTouchUp(1, {270, 480});
  Step();
  EXPECT_TRUE(UiInput::PointerUp());
  Step();
  // With no finger left the mouse is the pointer again.
  EXPECT_FALSE(UiInput::IsPointerOverUi());
  EXPECT_FALSE(UiInput::PointerHeld());
}

TEST_F(UiPointerOverUi, FollowsTheCanvasScaleWhenTheWindowChanges) {
  engine::Canvas* canvas = MakeCanvas();
  engine::Image* corner = MakeImage("corner", canvas->transform(), {200, 200});
  auto* rect = corner->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  rect->SetAnchors({1, 0}, {1, 0});
  rect->SetPivot({1, 0});
  EXPECT_TRUE(UiInput::IsOverUi({540 - 50, 960 - 50}));
  Resize(1920, 1080);  // 0.5625 px per unit: the corner square is 112.5 px
  // 110 px in from the corner is inside 112.5 and 115 is outside. No Step follows the resize, so
  // the query itself must reflect the new size.
  EXPECT_TRUE(UiInput::IsOverUi({1920 - 110, 1080 - 110}));
  EXPECT_FALSE(UiInput::IsOverUi({1920 - 115, 1080 - 50}));
}
