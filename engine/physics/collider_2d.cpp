/*
 * Ties a collider's life and settings to the physics world that holds it. Setters store the value
 * and then call ShapeChanged, which does nothing while world_ is null.
 */
#include "engine/physics/collider_2d.hpp"

#include <box2d/box2d.h>

#include "engine/physics/physics_world.hpp"

namespace engine {

Collider2D::~Collider2D() {
  if (world_ != nullptr) world_->Remove(*this);
  // Remove covers just a collider that is in a world now; Forget is called whenever a world
  // exists, even if this collider is disabled.
  if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Forget(*this);
}

void Collider2D::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Collider2D::OnDisable() {
  if (world_ != nullptr) world_->Remove(*this);
}

void Collider2D::ShapeChanged() {
  if (world_ != nullptr) world_->MarkDirty(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  ShapeChanged();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (world_ == nullptr) return false;
  // Moved transforms must reach the bodies first, or the point would be tested against old poses.
  world_->SyncTransforms();
  for (const b2Fixture* f : fixtures_)
    if (f->GetBody()->IsEnabled() && f->TestPoint({point.x, point.y})) return true;
  return false;
}

}  // namespace engine
