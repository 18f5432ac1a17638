/*
 * Checks where UI rectangles land for given anchors, pivot, size and offset. A table of cases goes
 * straight to the static RectTransform::Layout, with no scene around it. Other tests build small
 * trees under a canvas through the shared fixture, change a transform, a parent or the window, and
 * read back local rects, canvas corners or screen corners. Canvas units count up from the
 * bottom-left and pixels count down from the top-left. Expected numbers rest on a 540 x 960
 * window, which gives a 1080 x 1920 canvas, until a test resizes it.
 */
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Canvas;
using engine::RectTransform;
using engine::UiRect;
using engine::Vector2;

namespace {

// A failure is reported at the lines in here, not at the caller's, so `what` has to tell which
// check failed. The checks are non-fatal, so a loop over cases runs on after a mismatch.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what, float tolerance = 1e-3f) {
  ExpectNear(actual.min, expected.min, what + " min", tolerance);
  ExpectNear(actual.max, expected.max, what + " max", tolerance);
}

// The table fills this by position, and five neighbouring members share the type Vector2, so
// swapping two of them would still compile and silently change what each case means.
struct LayoutCase {
  std::string name;
  UiRect parent;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  UiRect rect;      // expected, relative to the pivot
  Vector2 pivotAt;  // expected pivot position in the parent's local units
};

}  // namespace

// The size is the anchor span times the parent's size, plus sizeDelta: with the 40 inset, 1080 -
// 80 = 1000 wide, so the rect runs from -500 to 500. The pivot sits at the same fraction of the
// anchor span, plus anchoredPosition: in the half stretch the span is -400 to 0, and its middle is
// -200. The suite name differs from the fixture's because gtest does not allow TEST and TEST_F in
// one suite.
TEST(UiRectLayout, AnchorsPivotAndSizeFollowTheTable) {
  const UiRect canvas{{0, 0}, {1080, 1920}};
  // A parent whose local rect is pivot-relative, as every RectTransform's is.
  const UiRect panel{{-400, -300}, {400, 300}};
  const std::vector<LayoutCase> cases = {
      {"point at centre",
       canvas,
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {0, 0},
       {{-100, -50}, {100, 50}},
       {540, 960}},
      {"point at centre, moved",
       canvas,
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {30, -40},
       {{-100, -50}, {100, 50}},
       {570, 920}},
      {"top-left corner, pivot top-left",
       canvas,
       {0, 1},
       {0, 1},
       {0, 1},
       {300, 140},
       {40, -40},
       {{0, -140}, {300, 0}},
       {40, 1880}},
      {"bottom-right corner, pivot bottom-right",
       canvas,
       {1, 0},
       {1, 0},
       {1, 0},
       {200, 160},
       {-20, 20},
       {{-200, 0}, {0, 160}},
       {1060, 20}},
      {"stretch over everything",
       canvas,
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {{-540, -960}, {540, 960}},
       {540, 960}},
      {"stretch with 40 inset",
       canvas,
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {-80, -80},
       {0, 0},
       {{-500, -920}, {500, 920}},
       {540, 960}},
      {"top bar stretched across",
       canvas,
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 160},
       {0, 0},
       {{-540, -160}, {540, 0}},
       {540, 1920}},
      {"left column, pivot left",
       canvas,
       {0, 0},
       {0, 1},
       {0, 0.5f},
       {240, -200},
       {0, 0},
       {{0, -860}, {240, 860}},
       {0, 960}},
      {"inside a centred panel, top-right",
       panel,
       {1, 1},
       {1, 1},
       {1, 1},
       {100, 100},
       {-10, -10},
       {{-100, -100}, {0, 0}},
       {390, 290}},
      {"inside a centred panel, half stretch",
       panel,
       {0, 0},
       {0.5f, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {{-200, -300}, {200, 300}},
       {-200, 0}},
      {"pivot outside the rect",
       canvas,
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {2, -1},
       {100, 50},
       {0, 0},
       {{-200, 50}, {-100, 100}},
       {540, 960}},
  };
  for (const LayoutCase& c : cases) {
    const RectTransform::Placement p =
        RectTransform::Layout(c.parent, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);
    ExpectRect(p.rect, c.rect, c.name);
    // The pivot is the origin of the rect's own space, so mapping (0, 0) to the parent gives the
    // pivot's position.
    ExpectNear(p.toParent.Apply({0, 0}), c.pivotAt, c.name + " pivot");
  }
}

class UiRectTransform : public ui_test::UiFixture {};

// Checks both directions: the position given to the rect shows up in the transform, and a move
// made through the transform shows up in the rect and its corners.
TEST_F(UiRectTransform, AnchoredPositionIsTheTransformsLocalPosition) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rect = MakeRect("r", canvas->transform(), {100, 100}, {12, 34});
  EXPECT_EQ(rect->transform().localPosition().x, 12.0f);
  rect->transform().SetLocalPosition({-5, 6, 0});
  ExpectNear(rect->anchoredPosition(), {-5, 6}, "moved through the transform");
  ExpectNear(rect->GetCanvasCorners()[0], {540 - 5 - 50, 960 + 6 - 50}, "bottom-left corner");
}

TEST_F(UiRectTransform, CanvasScaleKeepsTheReferenceInsideEveryWindowShape) {
  struct WindowCase {
    int width, height;
    float scale;
    Vector2 canvasSize;
  };
  // The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the window
  // divided by it. For 1536 x 2048 the ratios are 1.422 and 1.067, so the height decides and the
  // canvas becomes 1536 / 1.067 = 1440 wide.
  const std::vector<WindowCase> windows = {
      {540, 960, 0.5f, {1080, 1920}},
      {1080, 1920, 1.0f, {1080, 1920}},
      {1536, 2048, 2048.0f / 1920.0f, {1440, 1920}},       // tablet: wider than the reference
      {1920, 1080, 1080.0f / 1920.0f, {3413.333f, 1920}},  // wide desktop window
      {1080, 2340, 1.0f, {1080, 2340}},                    // tall phone: more height
  };
  Canvas* canvas = MakeCanvas();
  // A close button pinned 40 units inside the top-right corner, and a full-screen backdrop.
  RectTransform* close = MakeRect("close", canvas->transform(), {140, 140}, {-40, -40});
  // Changing the anchors and pivot keeps the anchoredPosition of (-40, -40), which from here on is
  // measured from the canvas's top-right corner to the button's.
  close->SetAnchors({1, 1}, {1, 1});
  close->SetPivot({1, 1});
  RectTransform* backdrop = MakeRect("backdrop", canvas->transform(), {0, 0});
  backdrop->Stretch();
  // A centred 1080 x 1920 frame: the authored layout, which must always be fully on screen.
  RectTransform* frame = MakeRect("frame", canvas->transform(), {1080, 1920});

  for (const WindowCase& w : windows) {
    const std::string name = std::to_string(w.width) + "x" + std::to_string(w.height);
    Resize(w.width, w.height);
    EXPECT_NEAR(canvas->scaleFactor(), w.scale, 1e-5f) << name;
    ExpectNear(canvas->size(), w.canvasSize, name + " canvas size", 0.01f);

    // Corners come in the order bottom-left, top-left, top-right, bottom-right, as seen on an
    // unrotated rect.
    const auto closeCorners = close->GetScreenCorners();
    const float s = w.scale;
    ExpectNear(closeCorners[2], {static_cast<float>(w.width) - 40 * s, 40 * s}, name + " close top-right", 0.01f);
    // 180 is the 40 inset plus the button's 140 size; the bottom edge has the larger y because
    // pixels count downwards.
    ExpectNear(closeCorners[0], {static_cast<float>(w.width) - 180 * s, 180 * s}, name + " close bottom-left", 0.01f);

    const auto backdropCorners = backdrop->GetScreenCorners();
    ExpectNear(backdropCorners[1], {0, 0}, name + " backdrop top-left", 0.01f);
    ExpectNear(backdropCorners[3], {static_cast<float>(w.width), static_cast<float>(w.height)},
               name + " backdrop bottom-right", 0.01f);

    // On 1920 x 1080 the frame is 607.5 pixels wide and spans the full height, hence the small
    // tolerance for corners that lie exactly on the window's edge.
    for (const Vector2 corner : frame->GetScreenCorners()) {
      EXPECT_GE(corner.x, -0.01f) << name;
      EXPECT_LE(corner.x, static_cast<float>(w.width) + 0.01f) << name;
      EXPECT_GE(corner.y, -0.01f) << name;
      EXPECT_LE(corner.y, static_cast<float>(w.height) + 0.01f) << name;
    }
  }
}

TEST_F(UiRectTransform, MatchWidthOrHeightBlendsInLogSpace) {
  const engine::PixelSize tablet{1536, 2048};
  const Vector2 ref = Canvas::kReferenceResolution;
  using Mode = Canvas::ScaleMode;
  EXPECT_NEAR(Canvas::ScaleFactorFor(tablet, ref, Mode::MatchWidthOrHeight, 0.0f), 1536.0f / 1080.0f, 1e-5f);
  EXPECT_NEAR(Canvas::ScaleFactorFor(tablet, ref, Mode::MatchWidthOrHeight, 1.0f), 2048.0f / 1920.0f, 1e-5f);
  // Halfway in log space is the geometric mean, about 1.2317 here. A plain average would give
  // 1.2444, far outside the tolerance.
  EXPECT_NEAR(Canvas::ScaleFactorFor(tablet, ref, Mode::MatchWidthOrHeight, 0.5f),
              std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f), 1e-5f);
  // A window with no width gives a scale of exactly zero.
  EXPECT_EQ(Canvas::ScaleFactorFor({0, 960}, ref, Mode::Expand, 0.0f), 0.0f);
}

TEST_F(UiRectTransform, ChildrenFollowWhenTheParentOrTheWindowChanges) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("panel", canvas->transform(), {800, 600});
  RectTransform* title = MakeRect("title", panel->transform(), {0, 120});
  // Anchored along the panel's whole top edge, the title takes its width from the panel (800 + 0)
  // and keeps its own height of 120.
  title->SetAnchors({0, 1}, {1, 1});
  title->SetPivot({0.5f, 1});
  ExpectRect(title->rect(), {{-400, -120}, {400, 0}}, "title in 800 x 600");
  ExpectNear(title->GetCanvasCorners()[2], {940, 1260}, "title top-right");

  // No frame is stepped before the checks, so the child's rect has to reflect the new parent size
  // at once. The panel stays centred, so its top drops from 960 + 300 to 960 + 200.
  panel->SetSizeDelta({1000, 400});
  ExpectRect(title->rect(), {{-500, -120}, {500, 0}}, "title in 1000 x 400");
  ExpectNear(title->GetCanvasCorners()[2], {1040, 1160}, "title top-right after the resize");

  // Stretching the panel to the canvas with insets, then widening the window.
  panel->Stretch({20, 20}, {20, 20});
  // The canvas becomes 1440 x 1920, and insets of 20 on each side leave the panel 1400 x 1880.
  Resize(1536, 2048);
  ExpectRect(panel->rect(), {{-700, -940}, {700, 940}}, "panel on a tablet");
  ExpectNear(title->GetCanvasCorners()[1], {20, 1900}, "title top-left on a tablet");
}

TEST_F(UiRectTransform, OffsetsMoveOneCornerAndKeepTheOther) {
  Canvas* canvas = MakeCanvas();
  RectTransform* r = MakeRect("r", canvas->transform(), {200, 100}, {10, 20});
  // With the pivot at the bottom-left, offsetMin equals anchoredPosition. With a centred pivot it
  // would be (10 - 100, 20 - 50) = (-90, -30).
  r->SetPivot({0, 0});
  ExpectNear(r->offsetMin(), {10, 20}, "offsetMin");
  ExpectNear(r->offsetMax(), {210, 120}, "offsetMax");
  // Only the top-right corner moves, so the size becomes 300 - 10 by 150 - 20.
  r->SetOffsetMax({300, 150});
  ExpectNear(r->offsetMin(), {10, 20}, "offsetMin kept");
  ExpectNear(r->sizeDelta(), {290, 130}, "size grew");
  r->SetOffsetMin({0, 0});
  ExpectNear(r->offsetMax(), {300, 150}, "offsetMax kept");
  ExpectNear(r->sizeDelta(), {300, 150}, "size grew again");
}

TEST_F(UiRectTransform, ScaleAndRotationTurnAboutThePivotAndReachTheChildren) {
  Canvas* canvas = MakeCanvas();
  RectTransform* group = MakeRect("group", canvas->transform(), {400, 200});
  RectTransform* child = MakeRect("child", group->transform(), {100, 100}, {100, 0});
  group->transform().SetLocalScale({2, 2, 1});
  // The group doubles around its pivot (the canvas centre); the child's offset doubles with it.
  const auto corners = child->GetCanvasCorners();
  // The child's centre moves from 100 to 200 right of the group's pivot, and its half size grows
  // from 50 to 100.
  ExpectNear(corners[0], {540 + 200 - 100, 960 - 100}, "scaled bottom-left");
  ExpectNear(corners[2], {540 + 200 + 100, 960 + 100}, "scaled top-right");

  // Scale goes back to 1 so that the rotation is measured alone; left at 2, the child would end up
  // 200 above the centre instead of 100.
  group->transform().SetLocalScale({1, 1, 1});
  group->transform().SetLocalRotation(90.0f);
  // A quarter turn counter-clockwise takes the child from the right of the centre to above it.
  const UiRect bounds = UiRect::Bounding(child->GetCanvasCorners());
  // The bounding box is compared because the turn carries each corner to another place: the
  // child's own bottom-left ends up at the bottom-right.
  ExpectRect(bounds, {{540 - 50, 960 + 50}, {540 + 50, 960 + 150}}, "rotated child");
  // 540 x 960 output: canvas (540, 1060) is pixel (270, 430).
  EXPECT_TRUE(child->ContainsScreenPoint({270, 430}));
  // This pixel is canvas (640, 960), the child's centre before the turn, so a hit test that
  // ignored the rotation would wrongly succeed.
  EXPECT_FALSE(child->ContainsScreenPoint({320, 480}));
  const auto local = child->ScreenToLocalPoint({270, 430});
  ASSERT_TRUE(local.has_value());
  ExpectNear(*local, {0, 0}, "the child's centre");
}

// The plain group has no rect, so the fill stretches over the panel's 600 x 400 while still
// following the group's shift of 50. The canvas lookup also has to pass through the group.
TEST_F(UiRectTransform, AnObjectWithoutARectTransformCoversItsParent) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("panel", canvas->transform(), {600, 400}, {0, 0});
  engine::GameObject* group = engine::GameObject::Create("group", &panel->transform());
  group->transform().SetLocalPosition({50, 0, 0});
  RectTransform* fill = MakeRect("fill", group->transform(), {0, 0});
  fill->Stretch();
  ExpectRect(UiRect::Bounding(fill->GetCanvasCorners()), {{540 - 300 + 50, 960 - 200}, {540 + 300 + 50, 960 + 200}},
             "stretched through a plain object");
  EXPECT_EQ(fill->canvas(), canvas);
}

// With no parent area to add, sizeDelta alone gives the size, split evenly around the centred
// pivot.
TEST_F(UiRectTransform, WithoutACanvasTheRectIsItsOwnSize) {
  engine::GameObject* loose = engine::GameObject::Create("loose");
  auto* rect = loose->AddComponent<RectTransform>();
  rect->SetSizeDelta({30, 40});
  ExpectRect(rect->rect(), {{-15, -20}, {15, 20}}, "loose rect");
  EXPECT_EQ(rect->canvas(), nullptr);
  // Both queries use (0, 0), which lies inside the rect in its own units, so the failures come
  // from having no canvas to convert through.
  EXPECT_FALSE(rect->ContainsScreenPoint({0, 0}));
  EXPECT_FALSE(rect->ScreenToLocalPoint({0, 0}).has_value());
}
