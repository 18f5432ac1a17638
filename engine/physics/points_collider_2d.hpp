#pragma once

#include <utility>
#include <vector>

#include "engine/physics/collider_2d.hpp"

namespace engine {

// Base of the colliders shaped by a list of points in local units (polygon, edge line).
class PointsCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 protected:
  PointsCollider2D() = default;
  explicit PointsCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}

 private:
  std::vector<Vector2> points_;
};

}  // namespace engine
