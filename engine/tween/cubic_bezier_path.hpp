#pragma once

#include <span>
#include <vector>

#include "engine/math/vector3.hpp"

namespace engine {

// A chain of cubic Bézier segments from a start point, walked by fraction of its length so a
// tween along it moves at an even speed. Points are given three per segment: the segment's end
// (a waypoint), then its control point near the segment's start, then the one near its end.
class CubicBezierPath {
 public:
  // Rebuilds the path from `start` and `points` (a trailing incomplete triple is ignored).
  // `resolution` is the number of straight pieces per segment used to measure length (at least 1).
  void Build(Vector3 start, std::span<const Vector3> points, int resolution);

  // Number of cubic segments.
  int SegmentCount() const { return segmentCount_; }
  // Length in world units, as measured with the build resolution.
  float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  // The point at `fraction` of the length (clamped to [0, 1]); exactly the start at 0 and the
  // last waypoint at 1.
  Vector3 PointAt(float fraction) const;
  // Direction of travel at `fraction` of the length (not normalised; zero where the curve stops).
  Vector3 TangentAt(float fraction) const;

  // The segment's point at curve parameter u in [0, 1] (not by length).
  static Vector3 Evaluate(Vector3 p0, Vector3 c0, Vector3 c1, Vector3 p1, float u);

 private:
  // Segment index and curve parameter at `fraction` of the length.
  void Locate(float fraction, int& segment, float& u) const;

  std::vector<Vector3> knots_;  // start, then per segment: control, control, end
  std::vector<float> lengths_;  // arc length at every measuring sample, from 0
  int segmentCount_ = 0;
  int resolution_ = 1;
};

}  // namespace engine
