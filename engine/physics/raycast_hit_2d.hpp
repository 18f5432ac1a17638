#pragma once

#include "engine/math/vector2.hpp"

namespace engine {

class Collider2D;

// One shape met by a ray cast. `collider` exists at least until the end of the frame.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  // Where the ray meets the shape, in world space (the origin when it starts inside).
  Vector2 point;
  // The surface normal there, facing the ray (minus the direction when it starts inside).
  Vector2 normal;
  // From the origin to `point`, in world units.
  float distance = 0.0f;
  // `distance` over the cast's length.
  float fraction = 0.0f;
};

}  // namespace engine
