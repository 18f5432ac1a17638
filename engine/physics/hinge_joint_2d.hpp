#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"

class b2RevoluteJoint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// The range a hinge may turn through, in degrees, measured from the pose at which the joint
// was made (counter-clockwise positive).
struct JointAngleLimits2D {
  float min = 0.0f;
  float max = 0.0f;
};

// A motor that drives a hinge at `motorSpeed` (degrees per second) with at most `maxMotorTorque`.
struct JointMotor2D {
  float motorSpeed = 0.0f;
  float maxMotorTorque = 10000.0f;
};

// Pins this object's Rigidbody2D to the connected body (or to a point of the world when there
// is none) at an anchor, letting it turn about it, optionally within limits or driven by a motor.
// The joint is made at the next step or query once both bodies exist, from their poses then;
// it goes while either body or this component is disabled, and comes back when they return.
class HingeJoint2D : public Component {
 public:
  ~HingeJoint2D() override;

  // The other body; empty pins this one to the world.
  Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody2D* body);
  // The pivot in this object's local space (default the origin).
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 anchor);
  // The pivot in the connected object's local space (in world space without a connected body);
  // only used when autoConfigureConnectedAnchor is false.
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 anchor);
  // True (default) puts the connected pivot where this object's anchor is when the joint is made.
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  // Whether the two jointed bodies still collide with each other (default false).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool collide);

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool use);
  JointAngleLimits2D limits() const { return limits_; }
  // min above max is taken the other way round.
  void SetLimits(JointAngleLimits2D limits);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool use);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor);

  // The angle turned since the joint was made, in degrees; 0 while there is no joint.
  float jointAngle() const;
  // Turning speed in degrees per second; 0 while there is no joint.
  float jointSpeed() const;
  // True while the physics joint exists.
  bool isConnected() const { return joint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // Pushes limits and motor to a live joint.
  void ApplySettings();
  // Drops the live joint so that the next sync makes it again with the new settings.
  void Rebuild();

  Ref<Rigidbody2D> connectedBody_;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConnectedAnchor_ = true;
  bool enableCollision_ = false;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
  bool useMotor_ = false;
  JointMotor2D motor_;

  PhysicsWorld* world_ = nullptr;
  b2RevoluteJoint* joint_ = nullptr;
};

}  // namespace engine
