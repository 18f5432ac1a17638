#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/cubic_bezier_path.hpp"

using engine::CubicBezierPath;
using engine::Vector3;

namespace {

void ExpectNearPoint(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(TweenCubicBezierPath, AStraightSegmentIsWalkedByLength) {
  // Controls bunched near the start make the curve parameter race through the first part;
  // walking by length must still give the midpoint at half the length.
  const std::array<Vector3, 3> points{Vector3{10, 0, 0}, Vector3{0.1f, 0, 0}, Vector3{0.2f, 0, 0}};
  CubicBezierPath path;
  path.Build({0, 0, 0}, points, 40);
  EXPECT_EQ(path.SegmentCount(), 1);
  EXPECT_NEAR(path.Length(), 10.0f, 1e-3f);
  ExpectNearPoint(path.PointAt(0.5f), {5, 0, 0}, 0.02f);
  ExpectNearPoint(path.PointAt(0.25f), {2.5f, 0, 0}, 0.02f);
  EXPECT_EQ(path.PointAt(0.0f), (Vector3{0, 0, 0}));
  EXPECT_EQ(path.PointAt(1.0f), (Vector3{10, 0, 0}));
}

TEST(TweenCubicBezierPath, TwoSegmentsMeetAtTheirWaypointWithOneDirection) {
  // The hero's flight back: start, apex A, landing r; the controls beside A lie on one line.
  const Vector3 start{0, 0, 0};
  const Vector3 apex{7, 5, 0};
  const Vector3 landing{10, 2, 0};
  const Vector3 d{1, 0, 0};
  const std::array<Vector3, 6> points{apex,     start + Vector3{0, 1, 0},  apex - d, landing,
                                      apex + d, landing + Vector3{0, 1, 0}};
  CubicBezierPath path;
  path.Build(start, points, 10);
  ASSERT_EQ(path.SegmentCount(), 2);

  // Find where the path comes closest to the apex; it must pass through it, heading along d.
  float best = 1e9f;
  float bestFraction = 0.0f;
  for (int i = 0; i <= 2000; ++i) {
    const float f = static_cast<float>(i) / 2000.0f;
    const float gap = Vector3::Distance(path.PointAt(f), apex);
    if (gap < best) {
      best = gap;
      bestFraction = f;
    }
  }
  EXPECT_LT(best, 0.02f);
  const Vector3 before = path.TangentAt(bestFraction - 0.001f);
  const Vector3 after = path.TangentAt(bestFraction + 0.001f);
  EXPECT_GT(before.x, 0.0f);
  EXPECT_NEAR(before.y / before.x, after.y / after.x, 0.05f);
  EXPECT_NEAR(after.y / after.x, 0.0f, 0.05f);
  // Leaving the start straight up, towards its first control point.
  const Vector3 launch = path.TangentAt(0.0f);
  EXPECT_NEAR(launch.x, 0.0f, 1e-4f);
  EXPECT_GT(launch.y, 0.0f);
  EXPECT_EQ(path.PointAt(1.0f), landing);
}

TEST(TweenCubicBezierPath, EqualFractionsAreEqualDistancesAlongACurve) {
  const std::array<Vector3, 3> points{Vector3{4, 0, 0}, Vector3{0, 3, 0}, Vector3{4, 3, 0}};
  CubicBezierPath path;
  path.Build({0, 0, 0}, points, 10);
  std::vector<float> steps;
  Vector3 previous = path.PointAt(0.0f);
  for (int i = 1; i <= 50; ++i) {
    const Vector3 p = path.PointAt(static_cast<float>(i) / 50.0f);
    steps.push_back(Vector3::Distance(previous, p));
    previous = p;
  }
  const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
  EXPECT_LT(*longest / *shortest, 1.02f);
}

TEST(TweenCubicBezierPath, WithoutWholeSegmentsItStaysAtItsStart) {
  // Two points cannot make a segment: the path is just its start.
  const std::array<Vector3, 2> points{Vector3{4, 0, 0}, Vector3{0, 3, 0}};
  CubicBezierPath path;
  path.Build({1, 2, 0}, points, 10);
  EXPECT_EQ(path.SegmentCount(), 0);
  EXPECT_EQ(path.Length(), 0.0f);
  EXPECT_EQ(path.PointAt(0.5f), (Vector3{1, 2, 0}));
  EXPECT_EQ(path.PointAt(1.0f), (Vector3{1, 2, 0}));
}
