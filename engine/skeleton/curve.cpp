#include "engine/skeleton/curve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One coordinate of the cubic with end points 0 and 1 and control values p1, p2.
float CubicAt(float p1, float p2, float s) {
  const float u = 1.0f - s;
  return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
}

float CubicSlope(float p1, float p2, float s) {
  const float u = 1.0f - s;
  return 3.0f * u * u * p1 + 6.0f * u * s * (p2 - p1) + 3.0f * s * s * (1.0f - p2);
}

}  // namespace

float Curve::Apply(float t) const {
  switch (type_) {
    case Type::Linear:
      return t;
    case Type::Stepped:
      return t >= 1.0f ? 1.0f : 0.0f;
    case Type::Bezier:
      break;
  }
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Find the curve parameter whose x is t: Newton steps converge in a few iterations on these
  // gentle curves; the bracket catches the flat spots where a Newton step would jump away.
  float lo = 0.0f;
  float hi = 1.0f;
  float s = t;
  for (int i = 0; i < 12; ++i) {
    const float error = CubicAt(x1_, x2_, s) - t;
    if (std::abs(error) < 1e-6f) break;
    if (error > 0.0f) hi = s;
    else lo = s;
    const float slope = CubicSlope(x1_, x2_, s);
    float next = slope > 1e-6f ? s - error / slope : 0.5f * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
    s = next;
  }
  return CubicAt(y1_, y2_, s);
}

}  // namespace engine
