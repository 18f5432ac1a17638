/*
 * Hands three or more points to the sink as one polygon.
 */
#include "engine/physics/polygon_collider_2d.hpp"

namespace engine {

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
  if (points().size() >= 3) sink.Polygon(points());
}

}  // namespace engine
