/*
 * Gives the collider's rectangle to the sink as four corners around the local origin: a 2 x 1 size
 * spans x -1..1 and y -0.5..0.5.
 */
#include "engine/physics/box_collider_2d.hpp"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
  const Vector2 h = size_ * 0.5f;
  const Vector2 corners[] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  sink.Polygon(corners);
}

}  // namespace engine
