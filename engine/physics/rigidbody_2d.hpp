#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vector2.hpp"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

// How a body moves: pushed by forces and gravity, moved only by game code (velocity, MovePosition
// or its transform), or not at all.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Whether AddForce gives a force over the step or an instant change of momentum.
enum class ForceMode2D { Force, Impulse };

// A physics body for its object. Colliders on the object and below it (down to the next
// Rigidbody2D) are its shapes. After each fixed step the body's pose is written to the transform;
// a transform moved by game code is pushed to the body before the next step or query.
// Settings may be changed at any time, whether the body exists yet or not. A NaN or infinite
// number given to any setter, move or force is refused with a warning and changes nothing.
class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  explicit Rigidbody2D(RigidbodyType2D type) : bodyType_(type) {}
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  // Mass in kilograms (dynamic bodies; default 1); the shapes only place the centre and inertia.
  float mass() const { return mass_; }
  // Values of 0 or below are ignored.
  void SetMass(float kilograms);
  // Multiplier of the world's gravity for this body (default 1).
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Linear and angular damping, per second (default 0 and 0.05).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // A body with fixed rotation never turns through physics.
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  // A body that is not simulated takes no part in collisions, triggers or queries.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  // False keeps the body awake for ever (default true).
  bool sleepingAllowed() const { return sleepingAllowed_; }
  void SetSleepingAllowed(bool allowed);
  // Swept collision against static shapes, for fast small bodies (default false).
  bool continuous() const { return continuous_; }
  void SetContinuous(bool continuous);

  // Velocity in world units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  // Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // The body's world position and rotation (degrees) as of the last step or push.
  Vector2 position() const;
  float rotation() const;
  // Moves a kinematic or dynamic body to `target` during the next step (by velocity, so
  // what it passes is touched); a static body is put there at once. Cleared by the step.
  void MovePosition(Vector2 target);
  // The same for the rotation, in degrees.
  void MoveRotation(float degrees);
  // Force (newtons, over the next step) or impulse (newton-seconds, now) at the centre of mass.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // The same applied at a world point, which also turns the body.
  void AddForceAtPosition(Vector2 force, Vector2 point, ForceMode2D mode = ForceMode2D::Force);
  // Torque (newton-metres) or angular impulse.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Wakes a sleeping body; IsAwake tells whether it is being simulated.
  void WakeUp();
  bool IsAwake() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class HingeJoint2D;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool fixedRotation_ = false;
  bool simulated_ = true;
  bool sleepingAllowed_ = true;
  bool continuous_ = false;
  Vector2 velocity_;
  float angularVelocity_ = 0.0f;  // degrees per second
  std::optional<Vector2> moveTarget_;
  std::optional<float> rotateTarget_;

  // Kept by the PhysicsWorld while the component is enabled.
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  Vector2 pushedPosition_;  // the transform pose last given to or taken from the body
  float pushedRotation_ = 0.0f;
};

}  // namespace engine
