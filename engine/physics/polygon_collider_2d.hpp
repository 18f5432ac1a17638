#pragma once

#include "engine/physics/points_collider_2d.hpp"

namespace engine {

// A simple polygon (no self-crossings, either winding, convex or not) through its points, around
// the offset; fewer than 3 points make no shape.
class PolygonCollider2D : public PointsCollider2D {
 public:
  PolygonCollider2D() = default;
  explicit PolygonCollider2D(std::vector<Vector2> points) : PointsCollider2D(std::move(points)) {}

 protected:
  void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace engine
