#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/math/vector2.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/raycast_hit_2d.hpp"

namespace engine {

class Collider2D;

// Queries and settings of the running engine's physics world. Every query first brings the
// world up to date with the transforms, so it sees objects where game code has just put them.
class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest collider whose layer is in `mask` on the ray from `origin` along `direction`
  // (any length but zero) within `distance`. Triggers count; a ray starting inside a shape meets
  // it at distance 0 with the normal against the ray. Absent when nothing is met.
  static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                             LayerMask mask = LayerMask::Everything());
  // Every collider so met, once each at its nearest point, sorted by distance (nearest first).
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                              LayerMask mask = LayerMask::Everything());
  // The same hits into `hits`, which is emptied first and keeps its capacity (for casts made
  // every frame).
  static void RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                         std::vector<RaycastHit2D>& hits);
  // Makes two colliders pass through each other and never trigger each other (false undoes it);
  // lasts until either is destroyed.
  static void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);
  // World gravity in units per second squared (default 0, -9.81).
  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);
  // Pushes every moved transform to its body now (queries and steps do this themselves).
  static void SyncTransforms();
};

}  // namespace engine
