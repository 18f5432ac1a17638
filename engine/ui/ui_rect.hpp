#pragma once

#include <algorithm>

#include "engine/math/vector2.hpp"

namespace engine {

// An axis-aligned rectangle in canvas units (y up); plain value type.
struct UiRect {
  Vector2 min;
  Vector2 max;

  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  Vector2 Size() const { return max - min; }
  Vector2 Center() const { return (min + max) * 0.5f; }
  // True when `p` lies inside or on the border (a rect with a negative size contains nothing).
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  // The smallest rect holding every point of `points` (empty input gives a zero rect).
  template <class Points>
  static UiRect Bounding(const Points& points) {
    UiRect r;
    bool first = true;
    for (const Vector2 p : points) {
      r.min = first ? p : Vector2{std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
      r.max = first ? p : Vector2{std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
      first = false;
    }
    return r;
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace engine
