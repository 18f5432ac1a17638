#pragma once

#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/affine2.hpp"
#include "engine/math/vector2.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// Base of the collision shapes. A collider belongs to the nearest enabled Rigidbody2D on its
// object or above it; without one it is static and placed by its own transform. Shapes follow
// the transform's position, rotation and scale. A trigger is never solid: it reports
// OnTriggerEnter2D / OnTriggerExit2D on both objects for every overlapping collider whose layer
// collides with its own, whatever the body types.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  // Shift of the shape in the object's local space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Surface friction (default 0.4) and bounciness (restitution, default 0) of solid contacts.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  // The body this collider is a shape of, or nullptr when it is static (as of the last sync).
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  // True when the world point lies inside one of the shapes (edges contain no points).
  bool OverlapPoint(Vector2 point) const;

  void OnEnable() override;
  void OnDisable() override;

  // Receives a collider's shapes in its local space (offset not yet applied) and turns them into
  // physics shapes of the body.
  class ShapeSink {
   public:
    virtual ~ShapeSink() = default;
    virtual void Circle(Vector2 centre, float radius) = 0;
    // A simple polygon of either winding; concave ones are split.
    virtual void Polygon(std::span<const Vector2> points) = 0;
    virtual void Edge(Vector2 a, Vector2 b) = 0;
  };

 protected:
  Collider2D() = default;
  // Subclasses call this when their geometry changes; shapes are rebuilt before the next step or query.
  void ShapeChanged();
  // Gives the current geometry to `sink`.
  virtual void BuildShapes(ShapeSink& sink) const = 0;

 private:
  friend class PhysicsWorld;

  Vector2 offset_;
  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;

  // Kept by the PhysicsWorld while the component is enabled.
  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* attached_ = nullptr;
  b2Body* ownBody_ = nullptr;  // the static body of a collider without a Rigidbody2D
  std::vector<b2Fixture*> fixtures_;
  Affine2 builtToBody_;  // collider space -> body space when the fixtures were made
  int builtLayer_ = 0;
  bool dirty_ = true;
  Vector2 pushedPosition_;  // own body only: the transform pose last given to it
  float pushedRotation_ = 0.0f;
};

}  // namespace engine
