#pragma once

#include "engine/math/vector2.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;

// What OnCollisionEnter2D / OnCollisionExit2D receive: the contact seen from the receiving object.
struct Collision2D {
  // The other object's collider.
  Collider2D* collider = nullptr;
  // The receiving object's own collider in this contact.
  Collider2D* otherCollider = nullptr;
  // The other collider's body, or nullptr when it is static.
  Rigidbody2D* rigidbody = nullptr;
  // A contact point in world space (enter only; zero on exit).
  Vector2 point;
  // Unit normal pointing from the other collider toward the receiving one (enter only).
  Vector2 normal;
};

}  // namespace engine
