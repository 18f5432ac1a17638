/*
 * Keeps a hinge's settings and passes them to the Box2D joint by two routes. The connected body,
 * anchors and collision flag go into the making of a joint, so their setters drop it for the world
 * to make again. Limits and motor can change on a live joint, so theirs go through ApplySettings.
 */
#include "engine/physics/hinge_joint_2d.hpp"

#include <algorithm>
#include <numbers>

#include <box2d/box2d.h>

#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {

namespace {
// Box2D works in radians: multiply on the way in, divide on the way out (90 degrees is about
// 1.571).
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

HingeJoint2D::~HingeJoint2D() {
  if (world_ != nullptr) world_->Remove(*this);
}

void HingeJoint2D::OnEnable() { PhysicsWorld::Current().Add(*this); }

void HingeJoint2D::OnDisable() {
  if (world_ != nullptr) world_->Remove(*this);
}

// Dropping the joint also restarts its angle: the next one measures from the poses at which it is
// made.
void HingeJoint2D::Rebuild() {
  if (world_ != nullptr) world_->DropJoint(*this);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  Rebuild();
}

void HingeJoint2D::SetAnchor(Vector2 anchor) {
  anchor_ = anchor;
  Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 anchor) {
  connectedAnchor_ = anchor;
  Rebuild();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
  autoConnectedAnchor_ = automatic;
  Rebuild();
}

void HingeJoint2D::SetEnableCollision(bool collide) {
  enableCollision_ = collide;
  Rebuild();
}

void HingeJoint2D::SetUseLimits(bool use) {
  useLimits_ = use;
  ApplySettings();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
  limits_ = limits;
  ApplySettings();
}

void HingeJoint2D::SetUseMotor(bool use) {
  useMotor_ = use;
  ApplySettings();
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
  motor_ = motor;
  ApplySettings();
}

void HingeJoint2D::ApplySettings() {
  if (joint_ == nullptr) return;
  // Box2D requires lower <= upper, so the ends are ordered here while limits_ keeps them as given:
  // min 30, max -10 goes in as -10..30.
  joint_->SetLimits(std::min(limits_.min, limits_.max) * kDegToRad, std::max(limits_.min, limits_.max) * kDegToRad);
  joint_->EnableLimit(useLimits_);
  joint_->SetMotorSpeed(motor_.motorSpeed * kDegToRad);
  joint_->SetMaxMotorTorque(motor_.maxMotorTorque);
  joint_->EnableMotor(useMotor_);
}

float HingeJoint2D::jointAngle() const { return joint_ != nullptr ? joint_->GetJointAngle() / kDegToRad : 0.0f; }

float HingeJoint2D::jointSpeed() const { return joint_ != nullptr ? joint_->GetJointSpeed() / kDegToRad : 0.0f; }

}  // namespace engine
