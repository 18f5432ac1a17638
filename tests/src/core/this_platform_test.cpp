/*
 * Checks how a screen's width and height are sorted into tablet and tall notched shapes. The
 * tablet rows turn on width over height rounded to three decimals: 1876 x 2500 gives 0.750 and
 * passes, 1873 x 2500 gives 0.749 and fails.
 */
#include "core/this_platform.hpp"

#include <gtest/gtest.h>

namespace {

struct ScreenCase {
  int width;
  int height;
  bool tablet;
  bool notch;
};

class CoreThisPlatform : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CoreThisPlatform, ScreenShapes) {
  const ScreenCase& c = GetParam();
  EXPECT_EQ(game::ThisPlatform::IsTablet(c.width, c.height), c.tablet);
  EXPECT_EQ(game::ThisPlatform::IsIphoneX(c.width, c.height), c.notch);
}

// The notch flag turns on height over width, where exactly 2.1 already counts. The 0 x 0 row
// requires a screen without a size to be neither shape.
INSTANTIATE_TEST_SUITE_P(Screens, CoreThisPlatform,
                         ::testing::Values(ScreenCase{1536, 2048, true, false},  // 0.75
                                           ScreenCase{1080, 1920, false, false},  // 0.5625
                                           ScreenCase{1125, 2436, false, true},   // 2.165
                                           ScreenCase{1080, 2268, false, true},   // exactly 2.1
                                           ScreenCase{1080, 2160, false, false},  // 2.0
                                           ScreenCase{1876, 2500, true, false},   // 0.7504 rounds to 0.750
                                           ScreenCase{1873, 2500, false, false},  // 0.7492 rounds to 0.749
                                           ScreenCase{540, 960, false, false},
                                           ScreenCase{0, 0, false, false}));

}  // namespace
