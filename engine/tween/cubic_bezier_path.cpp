#include "engine/tween/cubic_bezier_path.hpp"

#include <algorithm>

namespace engine {

namespace {

Vector3 Derivative(Vector3 p0, Vector3 c0, Vector3 c1, Vector3 p1, float u) {
  const float v = 1.0f - u;
  return (c0 - p0) * (3.0f * v * v) + (c1 - c0) * (6.0f * v * u) + (p1 - c1) * (3.0f * u * u);
}

}  // namespace

Vector3 CubicBezierPath::Evaluate(Vector3 p0, Vector3 c0, Vector3 c1, Vector3 p1, float u) {
  const float v = 1.0f - u;
  // Bernstein form: at u = 1 every weight but the last is exactly 0, so the end is exact.
  return p0 * (v * v * v) + c0 * (3.0f * v * v * u) + c1 * (3.0f * v * u * u) + p1 * (u * u * u);
}

void CubicBezierPath::Build(Vector3 start, std::span<const Vector3> points, int resolution) {
  resolution_ = std::max(1, resolution);
  segmentCount_ = static_cast<int>(points.size() / 3);
  knots_.clear();
  knots_.reserve(1 + 3 * static_cast<std::size_t>(segmentCount_));
  knots_.push_back(start);
  for (int s = 0; s < segmentCount_; ++s) {
    const Vector3 end = points[3 * s];
    knots_.push_back(points[3 * s + 1]);
    knots_.push_back(points[3 * s + 2]);
    knots_.push_back(end);
  }
  lengths_.clear();
  lengths_.reserve(1 + static_cast<std::size_t>(segmentCount_) * static_cast<std::size_t>(resolution_));
  lengths_.push_back(0.0f);
  float total = 0.0f;
  for (int s = 0; s < segmentCount_; ++s) {
    const Vector3* k = &knots_[3 * s];
    Vector3 previous = k[0];
    for (int i = 1; i <= resolution_; ++i) {
      const Vector3 next = Evaluate(k[0], k[1], k[2], k[3], static_cast<float>(i) / static_cast<float>(resolution_));
      total += Vector3::Distance(previous, next);
      lengths_.push_back(total);
      previous = next;
    }
  }
}

void CubicBezierPath::Locate(float fraction, int& segment, float& u) const {
  const float target = std::clamp(fraction, 0.0f, 1.0f) * Length();
  // The first sample at or past the target length.
  const auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), target);
  const int sample = std::min(static_cast<int>(it - lengths_.begin()), static_cast<int>(lengths_.size()) - 1);
  const float before = lengths_[sample - 1];
  const float piece = lengths_[sample] - before;
  const float x = piece > 0.0f ? std::clamp((target - before) / piece, 0.0f, 1.0f) : 0.0f;
  segment = (sample - 1) / resolution_;
  const int step = (sample - 1) % resolution_;
  const float du = 1.0f / static_cast<float>(resolution_);
  const float u0 = static_cast<float>(step) * du;
  // Inside one piece the curve parameter is not proportional to distance where the curve speeds
  // up or slows down; a cubic through the piece's ends with slopes from the curve's speed there
  // keeps the steps even. Slopes capped at 3 keep it monotonic (and finite where the curve stops).
  const Vector3* k = &knots_[3 * segment];
  const auto slope = [&](float at) {
    const float speed = Derivative(k[0], k[1], k[2], k[3], at).Magnitude() * du;
    return speed > piece / 3.0f ? piece / speed : 3.0f;
  };
  const float m0 = slope(u0);
  const float m1 = slope(u0 + du);
  const float x2 = x * x;
  const float x3 = x2 * x;
  const float shaped = (x3 - 2.0f * x2 + x) * m0 + (3.0f * x2 - 2.0f * x3) + (x3 - x2) * m1;
  u = u0 + du * std::clamp(shaped, 0.0f, 1.0f);
}

Vector3 CubicBezierPath::PointAt(float fraction) const {
  if (segmentCount_ == 0) return knots_.empty() ? Vector3{} : knots_.front();
  if (!(fraction > 0.0f)) return knots_.front();
  if (fraction >= 1.0f) return knots_.back();
  int segment = 0;
  float u = 0.0f;
  Locate(fraction, segment, u);
  const Vector3* k = &knots_[3 * segment];
  return Evaluate(k[0], k[1], k[2], k[3], u);
}

Vector3 CubicBezierPath::TangentAt(float fraction) const {
  if (segmentCount_ == 0) return {};
  int segment = 0;
  float u = 0.0f;
  Locate(fraction, segment, u);
  const Vector3* k = &knots_[3 * segment];
  return Derivative(k[0], k[1], k[2], k[3], u);
}

}  // namespace engine
