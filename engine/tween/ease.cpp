/*
 * Maps linear progress to eased progress: EaseValue pins both ends, and Evaluate applies one
 * formula per curve to what lies between. An Out curve is its In curve mirrored in time and value,
 * f(t) = 1 - in(1 - t), while an InOut curve plays a half-size In shape and then a half-size Out
 * shape that meet at 0.5. No state is kept, so a result depends on the curve and t alone.
 */
#include "engine/tween/ease.hpp"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Back curves pull back by about a tenth of the distance before they go.
constexpr float kBack = 1.70158f;
// Halving the curve for InOut would halve its pull-back too; the larger constant brings the dip
// back to about a tenth of the whole distance.
constexpr float kBackInOut = kBack * 1.525f;

float PowerIn(float t, int power) {
  float r = 1.0f;
  for (int i = 0; i < power; ++i) r *= t;
  return r;
}

float PowerOut(float t, int power) { return 1.0f - PowerIn(1.0f - t, power); }

// With power 2, t = 0.25 gives 0.5 * 0.5 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float PowerInOut(float t, int power) {
  return t < 0.5f ? PowerIn(2.0f * t, power) * 0.5f : 1.0f - PowerIn(2.0f - 2.0f * t, power) * 0.5f;
}

float BounceOut(float t) {
  // Four parabolic hops, each lower than the one before, that land on 1.
  constexpr float height = 7.5625f;
  constexpr float span = 2.75f;
  if (t < 1.0f / span) return height * t * t;
  if (t < 2.0f / span) {
    // Shifting t to the middle of the hop puts its low point there. The hop is 0.5 / span wide on
    // each side, which adds 0.25 to the 0.75 floor, so it meets its neighbours at 1.
    t -= 1.5f / span;
    return height * t * t + 0.75f;
  }
  if (t < 2.5f / span) {
    t -= 2.25f / span;
    return height * t * t + 0.9375f;
  }
  t -= 2.625f / span;
  return height * t * t + 0.984375f;
}

// Expects t strictly between 0 and 1, as EaseValue ensures; beyond 1 the circular curves would
// take the root of a negative number.
float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(t * kPi);
    case Ease::InQuad:
      return PowerIn(t, 2);
    case Ease::OutQuad:
      return PowerOut(t, 2);
    case Ease::InOutQuad:
      return PowerInOut(t, 2);
    case Ease::InCubic:
      return PowerIn(t, 3);
    case Ease::OutCubic:
      return PowerOut(t, 3);
    case Ease::InOutCubic:
      return PowerInOut(t, 3);
    case Ease::InQuart:
      return PowerIn(t, 4);
    case Ease::OutQuart:
      return PowerOut(t, 4);
    case Ease::InOutQuart:
      return PowerInOut(t, 4);
    case Ease::InQuint:
      return PowerIn(t, 5);
    case Ease::OutQuint:
      return PowerOut(t, 5);
    case Ease::InOutQuint:
      return PowerInOut(t, 5);
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (1.0f - t) * (1.0f - t));
    case Ease::InOutCirc: {
      // u climbs from 0 to 1 and falls back, so one In formula serves both halves.
      const float u = t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
      const float half = 0.5f * (1.0f - std::sqrt(1.0f - u * u));
      return t < 0.5f ? half : 1.0f - half;
    }
    case Ease::InBack:
      // Negative while t is below kBack / (kBack + 1), about 0.63; t = 0.5 gives roughly -0.088.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = 1.0f - t;
      return 1.0f - u * u * ((kBack + 1.0f) * u - kBack);
    }
    case Ease::InOutBack: {
      const float u = t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
      const float half = 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
      return t < 0.5f ? half : 1.0f - half;
    }
    case Ease::InElastic:
      // A sine of period 0.3 under an exponential envelope; the phase puts a zero at t = 1.
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
      // At t = 0 the sine is -1 and cancels the added 1, so the curve leaves from 0.
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
      // At t = 0.5 the angle is a quarter turn below zero, so wave is -1 and both branches give
      // 0.5 without a jump.
      const float wave = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
      return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * wave : 0.5f * std::exp2(10.0f - 20.0f * t) * wave + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - BounceOut(1.0f - t);
    case Ease::OutBounce:
      return BounceOut(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - BounceOut(1.0f - 2.0f * t)) : 0.5f * (1.0f + BounceOut(2.0f * t - 1.0f));
  }
  // Reached only by a value outside the enumeration, which is treated as linear.
  return t;
}

}  // namespace

// A NaN t fails the first test and gives 0.
float EaseValue(Ease ease, float t) {
  // The ends are pinned so a finished tween lands exactly on its end value; the exponential and
  // bounce formulas are only close to 0 and 1 there.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return Evaluate(ease, t);
}

const char* EaseName(Ease ease) {
  // Indexed by the enumeration's value, so the names must stay in its order.
  static constexpr const char* kNames[kEaseCount] = {
      "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
      "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
      "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
      "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
  };
  const int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

}  // namespace engine
