#include "engine/ui/horizontal_layout_group.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/engine/ui/ui_fixture.hpp"

using engine::HorizontalLayoutGroup;
using engine::RectTransform;
using engine::Vector2;
using Alignment = HorizontalLayoutGroup::Alignment;

class UiHorizontalLayout : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    group = MakeRect("row", canvas->transform(), {600, 200});
    layout = group->gameObject().AddComponent<HorizontalLayoutGroup>();
  }

  // A child of `size`, deliberately placed off where the layout will put it.
  RectTransform* Child(const char* name, Vector2 size) { return MakeRect(name, group->transform(), size, {123, -45}); }

  // A rect's bottom-left corner relative to the group's bottom-left corner, canvas units.
  Vector2 Corner(const RectTransform& rect) const { return rect.GetCanvasCorners()[0] - group->GetCanvasCorners()[0]; }

  engine::Canvas* canvas = nullptr;
  RectTransform* group = nullptr;
  HorizontalLayoutGroup* layout = nullptr;
};

TEST_F(UiHorizontalLayout, ChildrenSitLeftToRightWithSpacingAndPaddingWhereTheAlignmentSays) {
  // The group is 600 x 200; the row is 20 + 100 + 10 + 50 + 10 + 200 + 40 = 430 wide, so 170 is free.
  struct Case {
    Alignment alignment;
    float rowLeft;     // left edge of the first child
    float bottoms[3];  // bottom edge of each child (heights 40, 80, 20 in a band from 10 to 170)
  };
  const Case cases[] = {
      {Alignment::UpperLeft, 20, {130, 90, 150}},      {Alignment::MiddleCenter, 20 + 85, {70, 50, 80}},
      {Alignment::LowerRight, 20 + 170, {10, 10, 10}}, {Alignment::UpperRight, 20 + 170, {130, 90, 150}},
      {Alignment::LowerCenter, 20 + 85, {10, 10, 10}},
  };
  RectTransform* a = Child("a", {100, 40});
  RectTransform* b = Child("b", {50, 80});
  RectTransform* c = Child("c", {200, 20});
  layout->SetSpacing(10);
  layout->SetPadding({20, 40, 30, 10});
  EXPECT_FLOAT_EQ(layout->PreferredWidth(), 430);
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.alignment));
    layout->SetChildAlignment(k.alignment);
    layout->LayoutNow();
    EXPECT_NEAR(Corner(*a).x, k.rowLeft, 1e-3);
    EXPECT_NEAR(Corner(*b).x, k.rowLeft + 110, 1e-3);
    EXPECT_NEAR(Corner(*c).x, k.rowLeft + 170, 1e-3);
    EXPECT_NEAR(Corner(*a).y, k.bottoms[0], 1e-3);
    EXPECT_NEAR(Corner(*b).y, k.bottoms[1], 1e-3);
    EXPECT_NEAR(Corner(*c).y, k.bottoms[2], 1e-3);
  }
}

TEST_F(UiHorizontalLayout, AnchorsAndPivotsOfChildrenDoNotChangeWhereTheyLand) {
  RectTransform* pinned = Child("pinned", {100, 50});
  pinned->SetAnchors({1, 1}, {1, 1});
  pinned->SetPivot({0.2f, 0.9f});
  RectTransform* tall = Child("tall", {80, 0});
  tall->SetAnchors({0.3f, 0}, {0.3f, 1});  // stretched to the group's height
  layout->SetSpacing(5);
  layout->SetChildAlignment(Alignment::MiddleLeft);
  layout->LayoutNow();
  EXPECT_NEAR(Corner(*pinned).x, 0, 1e-3);
  EXPECT_NEAR(Corner(*pinned).y, 75, 1e-3);
  EXPECT_NEAR(Corner(*tall).x, 105, 1e-3);
  EXPECT_NEAR(Corner(*tall).y, 0, 1e-3);
  EXPECT_NEAR(tall->size().y, 200, 1e-3);
}

TEST_F(UiHorizontalLayout, InactiveChildrenAndPlainObjectsTakeNoPlace) {
  RectTransform* a = Child("a", {100, 40});
  RectTransform* hidden = Child("hidden", {300, 40});
  hidden->gameObject().SetActive(false);
  engine::GameObject::Create("plain", &group->transform());
  RectTransform* b = Child("b", {60, 40});
  layout->SetSpacing(10);
  layout->LayoutNow();
  EXPECT_NEAR(Corner(*a).x, 0, 1e-3);
  EXPECT_NEAR(Corner(*b).x, 110, 1e-3);
  EXPECT_FLOAT_EQ(layout->PreferredWidth(), 170);
  // Coming back, it takes its place again at the next frame's layout.
  hidden->gameObject().SetActive(true);
  Step();
  EXPECT_NEAR(Corner(*b).x, 420, 1e-3);
}

TEST_F(UiHorizontalLayout, EveryFrameFollowsSizeChangesButNotAChildsOwnScale) {
  RectTransform* a = Child("a", {100, 40});
  RectTransform* b = Child("b", {60, 40});
  Step();
  EXPECT_NEAR(Corner(*b).x, 100, 1e-3);
  a->SetSizeDelta({150, 40});
  a->transform().SetLocalScale({1.5f, 1.5f, 1.0f});  // a pulse: drawn bigger, laid out as before
  Step();
  EXPECT_NEAR(Corner(*b).x, 150, 1e-3);
}

TEST_F(UiHorizontalLayout, ControlledWidthFitsTheRowWhateverTheAnchors) {
  Child("a", {100, 40});
  Child("b", {60, 40});
  layout->SetSpacing(10);
  layout->SetPadding({15, 25, 0, 0});
  layout->SetControlWidth(true);
  layout->LayoutNow();
  EXPECT_NEAR(group->size().x, 210, 1e-3);
  // Anchors spread over a fifth of the 1080-wide canvas (216): the size delta makes up the rest.
  group->SetAnchors({0.4f, 0.5f}, {0.6f, 0.5f});
  layout->LayoutNow();
  EXPECT_NEAR(group->size().x, 210, 1e-3);
  EXPECT_NEAR(group->sizeDelta().x, 210 - 216, 1e-3);
}

TEST_F(UiHorizontalLayout, ANonFiniteSpacingIsRefused) {
  layout->SetSpacing(12);
  layout->SetSpacing(std::numeric_limits<float>::quiet_NaN());
  layout->SetSpacing(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(layout->spacing(), 12);
}
