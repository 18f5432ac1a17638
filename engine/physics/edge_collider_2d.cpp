/*
 * Joins each point to the one before: 4 points give 3 edges, fewer than 2 none.
 */
#include "engine/physics/edge_collider_2d.hpp"

namespace engine {

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
  for (std::size_t i = 1; i < points().size(); ++i) sink.Edge(points()[i - 1], points()[i]);
}

}  // namespace engine
