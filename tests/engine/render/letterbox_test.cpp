/*
 * Fits a 540 x 960 view into outputs of many shapes and maps window and touch points into it. The
 * view takes the largest size that keeps its shape, and what is left over becomes bars on two
 * sides.
 */
#include "engine/render/letterbox.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr PixelSize kPortrait{540, 960};

TEST(RenderLetterbox, TheViewKeepsItsShapeCentredInAnyOutput) {
  struct Case {
    const char* name;
    PixelSize output;
    Letterbox::Rect want;
  };
  // For 1280 x 720 the height limits the scale to 0.75, so the view is 405 wide and the left bar
  // (1280 - 405) / 2 = 437.5, kept as 437. The strip is limited by its width: 960 * 300 / 540
  // gives 533 rows.
  const Case cases[] = {
      {"the window it was opened at: no bars", {540, 960}, {0, 0, 540, 960}},
      {"twice the size: no bars", {1080, 1920}, {0, 0, 1080, 1920}},
      {"a landscape screen: bars left and right", {1280, 720}, {437, 0, 405, 720}},
      {"a square window", {800, 800}, {175, 0, 450, 800}},
      {"taller than the view: bars above and below", {540, 1200}, {0, 120, 540, 960}},
      {"a thin strip: bars above and below", {300, 2000}, {0, 733, 300, 533}},
      {"an odd width rounds to the nearest pixel", {1001, 960}, {230, 0, 540, 960}},
      {"a minimised window has no view", {0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Window and output are the same here, so only the fitting is tested.
    const Letterbox box(kPortrait, c.output, c.output);
    EXPECT_EQ(box.ViewRect(), c.want);
    EXPECT_EQ(box.ViewSize(), (PixelSize{c.want.width, c.want.height}));
  }
}

TEST(RenderLetterbox, PointsMapIntoTheView) {
  struct Case {
    const char* name;
    PixelSize output;
    PixelSize window;
    Vector2 point;  // window coordinates
    Vector2 want;   // view pixels
  };
  // A point is scaled from window to output and then moved by the bar: (320,180) becomes
  // (640,360), less 437 gives 203. Points in a bar are not clamped, hence -337.
  const Case cases[] = {
      {"no bars: unchanged", {540, 960}, {540, 960}, {100, 200}, {100, 200}},
      {"landscape: the screen's middle, half a pixel past the view's centre",
       {1280, 720}, {1280, 720}, {640, 360}, {203, 360}},
      {"landscape: the bar's inner edge is the view's left", {1280, 720}, {1280, 720}, {437, 10}, {0, 10}},
      {"landscape: a tap in the left bar lies left of the view", {1280, 720}, {1280, 720}, {100, 10}, {-337, 10}},
      {"landscape: the right edge", {1280, 720}, {1280, 720}, {842, 720}, {405, 720}},
      {"tall: the top bar's inner edge", {540, 1200}, {540, 1200}, {30, 120}, {30, 0}},
      {"a dense screen: two pixels a point", {1280, 720}, {640, 360}, {320, 180}, {203, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Letterbox box(kPortrait, c.output, c.window);
    const Vector2 got = box.WindowToView(c.point);
    EXPECT_FLOAT_EQ(got.x, c.want.x);
    EXPECT_FLOAT_EQ(got.y, c.want.y);
  }
}

TEST(RenderLetterbox, TouchesAreNormalisedToTheWholeWindow) {
  // Touch positions come as fractions of the window, on a dense screen too.
  const Letterbox box(kPortrait, {1280, 720}, {640, 360});
  const Vector2 centre = box.TouchToView({0.5f, 0.5f});
  EXPECT_FLOAT_EQ(centre.x, 203.0f);
  EXPECT_FLOAT_EQ(centre.y, 360.0f);
  const Vector2 corner = box.TouchToView({1.0f, 0.0f});
  // The corner lies in the right bar, so the result, 843, exceeds the view's width of 405.
  EXPECT_FLOAT_EQ(corner.x, 1280.0f - 437.0f);
  EXPECT_FLOAT_EQ(corner.y, 0.0f);
}

}  // namespace
}  // namespace engine
