/*
 * Stores the new points before calling ShapeChanged, so a rebuild reads them.
 */
#include "engine/physics/points_collider_2d.hpp"

namespace engine {

void PointsCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

}  // namespace engine
