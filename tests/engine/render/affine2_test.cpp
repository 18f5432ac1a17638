/*
 * Checks Affine2 against points worked out by hand and against its own algebra: composition,
 * inverse and the flat case.
 */
#include "engine/math/affine2.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(RenderAffine2, TrsScalesThenRotatesThenMoves) {
  const Affine2 t = Affine2::TRS({5, 0}, 90.0f, {2, 1});
  ExpectNear(t.Apply({1, 0}), {5, 2});   // (2,0) rotated a quarter turn counter-clockwise
  ExpectNear(t.Apply({0, 1}), {4, 0});   // (0,1) -> (-1,0)
  // ApplyVector leaves out the move: (1,0) scales to (2,0) and turns to (0,2), without the 5
  // added.
  ExpectNear(t.ApplyVector({1, 0}), {0, 2});
  // The determinant is the product of the scales, 2 * 1; turning and moving do not change it.
  EXPECT_NEAR(t.Determinant(), 2.0f, 1e-5f);
}

TEST(RenderAffine2, CompositionAppliesTheRightOperandFirst) {
  const Affine2 parent = Affine2::TRS({10, -2}, 30.0f, {1.5f, 1.5f});
  const Affine2 child = Affine2::TRS({1, 2}, -75.0f, {0.5f, 2.0f});
  for (const Vector2 p : {Vector2{0, 0}, Vector2{1, 0}, Vector2{-3, 4.5f}}) {
    ExpectNear((parent * child).Apply(p), parent.Apply(child.Apply(p)));
  }
  EXPECT_EQ(Affine2::Identity() * child, child);
}

TEST(RenderAffine2, InverseUndoesTheTransform) {
  // The negative x scale also mirrors, giving determinant -0.5, so the inverse is tested on a flip
  // too.
  const Affine2 t = Affine2::TRS({3, -7}, 123.0f, {-2.0f, 0.25f});
  const auto inverse = t.Inverse();
  ASSERT_TRUE(inverse.has_value());
  for (const Vector2 p : {Vector2{0, 0}, Vector2{1, 1}, Vector2{-40, 12}}) {
    ExpectNear(inverse->Apply(t.Apply(p)), p);
    ExpectNear(t.Apply(inverse->Apply(p)), p);
  }
}

TEST(RenderAffine2, FlatTransformHasNoInverse) {
  EXPECT_FALSE(Affine2::TRS({1, 1}, 45.0f, {0.0f, 3.0f}).Inverse().has_value());
}

}  // namespace
}  // namespace engine
