/*
 * Forwards each static call to the PhysicsWorld that is current at that moment. Nothing is stored
 * here: gravity and ignored pairs are settings of that world, and query results come from it
 * alone.
 */
#include "engine/physics/physics_2d.hpp"

#include "engine/physics/physics_world.hpp"

namespace engine {

// Arguments go on unchanged: the default distance reaches the world as infinity, and a direction
// of any length arrives without being normalised.
std::optional<RaycastHit2D> Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  return PhysicsWorld::Current().Raycast(origin, direction, distance, mask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  return PhysicsWorld::Current().RaycastAll(origin, direction, distance, mask);
}

void Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                           std::vector<RaycastHit2D>& hits) {
  PhysicsWorld::Current().RaycastAll(origin, direction, distance, mask, hits);
}

void Physics2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
  PhysicsWorld::Current().IgnoreCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
  return PhysicsWorld::Current().GetIgnoreCollision(a, b);
}

Vector2 Physics2D::gravity() { return PhysicsWorld::Current().gravity(); }

void Physics2D::SetGravity(Vector2 gravity) { PhysicsWorld::Current().SetGravity(gravity); }

void Physics2D::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace engine
