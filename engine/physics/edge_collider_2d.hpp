#pragma once

#include "engine/physics/points_collider_2d.hpp"

namespace engine {

// An open line through its points (ground, walls); solid from both sides, encloses nothing.
// Fewer than 2 points make no shape.
class EdgeCollider2D : public PointsCollider2D {
 public:
  EdgeCollider2D() = default;
  explicit EdgeCollider2D(std::vector<Vector2> points) : PointsCollider2D(std::move(points)) {}

 protected:
  void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace engine
