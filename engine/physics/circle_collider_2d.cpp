/*
 * Hands the sink one circle at the local origin; the offset is applied later.
 */
#include "engine/physics/circle_collider_2d.hpp"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const { sink.Circle({}, radius_); }

}  // namespace engine
