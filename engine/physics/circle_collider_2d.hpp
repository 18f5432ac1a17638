#pragma once

#include "engine/physics/collider_2d.hpp"

namespace engine {

// A circle centred on the offset; a non-uniform scale uses the larger axis.
class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}

  // Radius in local units (default 0.5).
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
