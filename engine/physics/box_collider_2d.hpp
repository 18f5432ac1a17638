#pragma once

#include "engine/physics/collider_2d.hpp"

namespace engine {

// A rectangle centred on the offset.
class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vector2 size) : size_(size) {}

  // Full width and height in local units (default 1 x 1).
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
