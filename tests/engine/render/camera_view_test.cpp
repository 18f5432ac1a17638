/*
 * Checks how CameraView maps between world units, with y up, and output pixels, with y down from
 * the top-left corner. Known points are mapped in both directions, then round trips, the visible
 * rectangle and views without any size are covered. The scale behind all of it is the output
 * height divided by twice the camera size.
 */
#include "engine/render/camera_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct MappingCase {
  std::string name;
  CameraView view;
  Vector2 world;
  Vector2 pixel;
};

TEST(RenderCamera, WorldToPixelMapsKnownPoints) {
  // 1000 px high, size 5: 100 px per unit.
  const CameraView portrait{{0, 0}, 5.0f, {500, 1000}};
  // Moving the camera shifts the world under the same scale: (11,-1) lies 1 right of and 2 above
  // (10,-3), so it lands at 250 + 100, 500 - 200.
  const CameraView moved{{10, -3}, 5.0f, {500, 1000}};
  const std::vector<MappingCase> cases{
      {"centre to middle", portrait, {0, 0}, {250, 500}},
      {"top edge", portrait, {0, 5}, {250, 0}},
      {"bottom-left corner", portrait, {-2.5f, -5}, {0, 1000}},
      {"right is +x, up is -y", portrait, {1, 1}, {350, 400}},
      {"moved centre to middle", moved, {10, -3}, {250, 500}},
      {"moved camera", moved, {11, -1}, {350, 300}},
  };
  for (const MappingCase& test : cases) {
    const Vector2 p = test.view.WorldToPixel(test.world);
    EXPECT_NEAR(p.x, test.pixel.x, 1e-3f) << test.name;
    EXPECT_NEAR(p.y, test.pixel.y, 1e-3f) << test.name;
    const Vector2 w = test.view.PixelToWorld(test.pixel);
    EXPECT_NEAR(w.x, test.world.x, 1e-4f) << test.name;
    EXPECT_NEAR(w.y, test.world.y, 1e-4f) << test.name;
  }
}

TEST(RenderCamera, RoundTripsThroughPixels) {
  const CameraView view{{-4.25f, 17.5f}, 5.5f, {540, 960}};
  for (const Vector2 world : {Vector2{0, 0}, Vector2{-4.25f, 17.5f}, Vector2{-7, 22}, Vector2{100, -50}}) {
    const Vector2 back = view.PixelToWorld(view.WorldToPixel(world));
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
  }
  // The matrix form has to agree with the direct call, or things drawn through one would drift
  // from points mapped through the other.
  const Affine2 t = view.WorldToPixelTransform();
  const Vector2 viaTransform = t.Apply({-6, 20});
  const Vector2 direct = view.WorldToPixel({-6, 20});
  EXPECT_NEAR(viaTransform.x, direct.x, 1e-4f);
  EXPECT_NEAR(viaTransform.y, direct.y, 1e-4f);
}

TEST(RenderCamera, VisibleRectFollowsSizeAndAspect) {
  const CameraView view{{2, 1}, 5.5f, {540, 960}};
  EXPECT_NEAR(view.PixelsPerUnit(), 960.0f / 11.0f, 1e-4f);
  EXPECT_NEAR(view.Aspect(), 0.5625f, 1e-6f);
  // Size 5.5 reaches from y -4.5 to 6.5 around the centre (2,1), which is why (2,7) falls outside
  // below.
  const WorldRect rect = view.VisibleRect();
  EXPECT_NEAR(rect.Height(), 11.0f, 1e-5f);
  EXPECT_NEAR(rect.Width(), 11.0f * 0.5625f, 1e-5f);
  // The output's corners are the rect's corners.
  const Vector2 topLeft = view.PixelToWorld({0, 0});
  EXPECT_NEAR(topLeft.x, rect.min.x, 1e-4f);
  EXPECT_NEAR(topLeft.y, rect.max.y, 1e-4f);
  const Vector2 bottomRight = view.PixelToWorld({540, 960});
  EXPECT_NEAR(bottomRight.x, rect.max.x, 1e-4f);
  EXPECT_NEAR(bottomRight.y, rect.min.y, 1e-4f);
  EXPECT_TRUE(rect.Contains({2, 1}));
  EXPECT_FALSE(rect.Contains({2, 7}));
}

TEST(RenderCamera, EmptyViewsDoNotDivideByZero) {
  // One view has no size and the other no output; in both the scale is 0 and each pixel tried maps
  // to the camera's centre.
  for (const CameraView& view : {CameraView{{3, 4}, 0.0f, {540, 960}}, CameraView{{3, 4}, 5.0f, {0, 0}}}) {
    EXPECT_EQ(view.PixelsPerUnit(), 0.0f);
    EXPECT_EQ(view.PixelToWorld({10, 10}), (Vector2{3, 4}));
  }
}

}  // namespace
}  // namespace engine
