#include <cmath>

#include <gtest/gtest.h>

#include "engine/tween/ease.hpp"

using engine::Ease;
using engine::EaseValue;

namespace {

struct EaseCase {
  Ease ease;
  float atHalf;  // worked out by hand from the curve's formula
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << engine::EaseName(c.ease); }

class TweenEase : public ::testing::TestWithParam<EaseCase> {};

}  // namespace

TEST_P(TweenEase, StartsAtZeroPassesItsMidpointAndEndsAtOneExactly) {
  const Ease ease = GetParam().ease;
  EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
  EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
  EXPECT_NEAR(EaseValue(ease, 0.5f), GetParam().atHalf, 1e-5f);
  // Progress outside [0, 1] (a clock past the end) stays on the end values.
  EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
  EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
}

TEST_P(TweenEase, HasNoJumps) {
  // The piecewise curves (in-out halves, bounces) must join up. In a ten-thousandth of the time
  // the steepest honest curves move under 0.02: in-out elastic, and the circular ones, whose
  // square root stands vertical at an end (sqrt(2e-4) = 0.0141).
  const Ease ease = GetParam().ease;
  float previous = EaseValue(ease, 0.0f);
  for (int i = 1; i <= 10000; ++i) {
    const float value = EaseValue(ease, static_cast<float>(i) / 10000.0f);
    ASSERT_LT(std::abs(value - previous), 0.02f) << "at t = " << static_cast<float>(i) / 10000.0f;
    previous = value;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCurve, TweenEase,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 0.2928932f},
                                           EaseCase{Ease::OutSine, 0.7071068f}, EaseCase{Ease::InOutSine, 0.5f},
                                           EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                                           EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                                           EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f},
                                           EaseCase{Ease::InQuart, 0.0625f}, EaseCase{Ease::OutQuart, 0.9375f},
                                           EaseCase{Ease::InOutQuart, 0.5f}, EaseCase{Ease::InQuint, 0.03125f},
                                           EaseCase{Ease::OutQuint, 0.96875f}, EaseCase{Ease::InOutQuint, 0.5f},
                                           EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
                                           EaseCase{Ease::InOutExpo, 0.5f}, EaseCase{Ease::InCirc, 0.1339746f},
                                           EaseCase{Ease::OutCirc, 0.8660254f}, EaseCase{Ease::InOutCirc, 0.5f},
                                           EaseCase{Ease::InBack, -0.0876975f}, EaseCase{Ease::OutBack, 1.0876975f},
                                           EaseCase{Ease::InOutBack, 0.5f}, EaseCase{Ease::InElastic, -0.015625f},
                                           EaseCase{Ease::OutElastic, 1.015625f}, EaseCase{Ease::InOutElastic, 0.5f},
                                           EaseCase{Ease::InBounce, 0.234375f}, EaseCase{Ease::OutBounce, 0.765625f},
                                           EaseCase{Ease::InOutBounce, 0.5f}));

TEST(TweenEaseShapes, OutCurvesMirrorTheirInCurvesAndInOutCurvesArePointSymmetric) {
  // Ease values are laid out in families of In, Out, InOut after Linear.
  for (int family = 1; family + 2 < engine::kEaseCount; family += 3) {
    const auto in = static_cast<Ease>(family);
    const auto out = static_cast<Ease>(family + 1);
    const auto inOut = static_cast<Ease>(family + 2);
    for (int i = 1; i < 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      EXPECT_NEAR(EaseValue(out, t), 1.0f - EaseValue(in, 1.0f - t), 1e-5f) << engine::EaseName(out) << " t=" << t;
      EXPECT_NEAR(EaseValue(inOut, t), 1.0f - EaseValue(inOut, 1.0f - t), 1e-5f)
          << engine::EaseName(inOut) << " t=" << t;
      // The first half of an in-out curve is its in curve at double speed, halved (back and
      // elastic tune their in-out overshoot and period separately).
      if (t < 0.5f && in != Ease::InBack && in != Ease::InElastic) {
        EXPECT_NEAR(EaseValue(inOut, t), 0.5f * EaseValue(in, 2.0f * t), 1e-5f) << engine::EaseName(inOut);
      }
    }
  }
}
