#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/platform/json_value.hpp"

namespace engine {

class Transform;

// An open chain of cubic Bézier segments in the XY plane, one segment between each pair of
// neighbouring anchors. An anchor may carry handles (offsets from it); a missing handle is
// placed automatically so the curve runs smoothly through the anchor. z is carried along from
// the anchors but takes no part in the curve's shape. Plain value type.
class BezierPath {
 public:
  struct Anchor {
    Vector3 position;
    // Offset of the control point towards the previous anchor; automatic when absent.
    std::optional<Vector2> handleIn;
    // Offset of the control point towards the next anchor; automatic when absent.
    std::optional<Vector2> handleOut;
  };

  // A path through `anchors`; an empty list gives a single anchor at the origin.
  explicit BezierPath(std::vector<Anchor> anchors);
  // A path through `points` with every handle automatic.
  static BezierPath Through(const std::vector<Vector3>& points);
  // Reads a JSON array of at least two anchors, each [x, y], [x, y, z] or
  // {"position": [x, y(, z)], "in": [dx, dy], "out": [dx, dy]} with both handles optional, every
  // number within [-limit, limit]. Absent after recording, for each bad anchor, the fault of the
  // field at fault.
  static std::optional<BezierPath> FromJson(const JsonValue& points, float limit);

  // The anchors as given (handles absent where automatic).
  const std::vector<Anchor>& anchors() const { return anchors_; }
  int anchorCount() const { return static_cast<int>(anchors_.size()); }
  // Number of curve segments: one less than the anchors (0 for a single anchor).
  int segmentCount() const { return anchorCount() - 1; }
  // Replaces anchor `index`; false (and no change) when it is out of range.
  bool SetAnchor(int index, Anchor anchor);

  // The absolute control points of segment `index` in [0, segmentCount()): start anchor, its
  // out handle, the end anchor's in handle, end anchor.
  std::array<Vector3, 4> Segment(int index) const;
  // The point of segment `index` at parameter t in [0, 1].
  Vector3 PointOnSegment(int index, float t) const;
  // The derivative (in XY) of segment `index` at parameter t; may be zero where a handle is.
  Vector2 DerivativeOnSegment(int index, float t) const;

  // The same curve with its points read as local to `transform` and moved into world space;
  // every handle of the result is explicit, so the curve is exactly the transformed one.
  BezierPath Transformed(const Transform& transform) const;

 private:
  void ResolveHandles();

  std::vector<Anchor> anchors_;
  // Absolute control points: anchor 0, out 0, in 1, anchor 1, out 1, ..., anchor n-1.
  std::vector<Vector3> controlPoints_;
};

}  // namespace engine
