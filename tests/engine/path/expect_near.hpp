#pragma once

#include <gtest/gtest.h>

#include "engine/math/vector3.hpp"

namespace path_test {

// Each coordinate of `actual` within `tolerance` of `expected`.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace path_test
