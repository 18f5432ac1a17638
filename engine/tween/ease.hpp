#pragma once

namespace engine {

// The shape of a tween's progress over its duration. "In" curves start slowly, "Out" curves
// end slowly, "InOut" do both; Back overshoots, Elastic rings, Bounce bounces at the end.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Number of Ease values (for tables and loops over every curve).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress for linear progress t; t at or below 0 gives exactly 0, at or above 1
// exactly 1. Back and Elastic may leave [0, 1] in between.
float EaseValue(Ease ease, float t);

// The curve's name as written in the enumeration ("OutQuad").
const char* EaseName(Ease ease);

}  // namespace engine
