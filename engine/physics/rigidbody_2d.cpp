/*
 * Keeps a body's settings on the component and mirrors them into its Box2D body while there is
 * one. Setters store the value first and then forward it if body_ is set, so a setting made
 * earlier is not lost; changes of type, mass or fixed rotation also go through
 * PhysicsWorld::RefreshBody. Velocity and pose are read from Box2D when possible, with the stored
 * velocity or the transform as fallback. Moves only leave a target behind for the world's next
 * step, except on static bodies. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/rigidbody_2d.hpp"

#include <initializer_list>
#include <numbers>

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include "engine/math/finite_values.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }

// A NaN or an infinity handed to Box2D spreads through every body it touches and trips its
// assertions: such a value is turned away with one line and the body keeps what it had.
bool Refused(const Rigidbody2D& body, const char* what, std::initializer_list<float> values) {
  if (FiniteValues::All(values)) return false;
  spdlog::warn("Rigidbody2D on {}: {} ({}) refused", body.gameObject().name(), what, FiniteValues::Listed(values));
  return true;
}
}  // namespace

// The world lists bodies by raw pointer, so a component still registered has to be taken out
// before its memory goes.
Rigidbody2D::~Rigidbody2D() {
  if (world_ != nullptr) world_->Remove(*this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Current().Add(*this); }

// Uses the stored world_ rather than Current(), which would make a world if none existed.
void Rigidbody2D::OnDisable() {
  if (world_ != nullptr) world_->Remove(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  // A body exists only while the component is registered, so a set body_ also vouches for world_
  // here and in the other methods.
  if (body_ != nullptr) world_->RefreshBody(*this);
}

void Rigidbody2D::SetMass(float kilograms) {
  // NaN and infinity are refused with a warning, while zero and negative masses are dropped
  // silently.
  if (Refused(*this, "mass", {kilograms}) || !(kilograms > 0.0f)) return;
  mass_ = kilograms;
  if (body_ != nullptr) world_->RefreshBody(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (Refused(*this, "gravity scale", {scale})) return;
  gravityScale_ = scale;
  if (body_ != nullptr) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
  if (Refused(*this, "drag", {drag})) return;
  drag_ = drag;
  if (body_ != nullptr) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (Refused(*this, "angular drag", {drag})) return;
  angularDrag_ = drag;
  if (body_ != nullptr) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (body_ == nullptr) return;
  body_->SetFixedRotation(fixed);
  // Box2D drops the inertia when rotation is fixed; freeing it again needs the mass rebuilt.
  world_->RefreshBody(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (body_ != nullptr) body_->SetEnabled(simulated);
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
  sleepingAllowed_ = allowed;
  if (body_ != nullptr) body_->SetSleepingAllowed(allowed);
}

void Rigidbody2D::SetContinuous(bool continuous) {
  continuous_ = continuous;
  if (body_ != nullptr) body_->SetBullet(continuous);
}

// With a body this is the simulated velocity, which forces and contacts change; velocity_ holds
// only what was last stored.
Vector2 Rigidbody2D::velocity() const {
  if (body_ == nullptr) return velocity_;
  const b2Vec2& v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (Refused(*this, "velocity", {velocity.x, velocity.y})) return;
  velocity_ = velocity;
  if (body_ != nullptr) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return body_ != nullptr ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (Refused(*this, "angular velocity", {degreesPerSecond})) return;
  angularVelocity_ = degreesPerSecond;
  // 180 degrees per second goes to Box2D as about 3.1416 radians per second, and angularVelocity()
  // turns it back into 180.
  if (body_ != nullptr) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vector2 Rigidbody2D::position() const {
  if (body_ == nullptr) return transform().position().xy();
  const b2Vec2& p = body_->GetPosition();
  return {p.x, p.y};
}

// Box2D does not wrap its angle to one turn: 2.5 pi radians reads as 450 degrees.
float Rigidbody2D::rotation() const { return body_ != nullptr ? body_->GetAngle() * kRadToDeg : transform().rotation(); }

void Rigidbody2D::MovePosition(Vector2 target) {
  if (Refused(*this, "move to", {target.x, target.y})) return;
  if (bodyType_ == RigidbodyType2D::Static) {
    // Physics is flat, so the transform keeps its own z.
    transform().SetPosition({target.x, target.y, transform().position().z});
    return;
  }
  // A second call before the step replaces the first target. No body is needed yet, as only the
  // optional is set.
  moveTarget_ = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (Refused(*this, "turn to", {degrees})) return;
  if (bodyType_ == RigidbodyType2D::Static) {
    transform().SetRotation(degrees);
    return;
  }
  rotateTarget_ = degrees;
}

// Without a body the force is dropped, not kept for later. With mass 2, an impulse of 6 adds 3
// units per second at once; a force of 6 over a step of 0.02 seconds adds 0.06. The final true
// wakes a sleeping body, which would otherwise ignore the push.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (body_ == nullptr || Refused(*this, "force", {force.x, force.y})) return;
  // The shapes added this frame decide the mass the force acts on.
  world_->FlushShapes();
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    body_->ApplyForceToCenter(ToB2(force), true);
  }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 point, ForceMode2D mode) {
  if (body_ == nullptr || Refused(*this, "force at a point", {force.x, force.y, point.x, point.y})) return;
  // The centre of mass also depends on the shapes, and the turning effect is measured from it.
  world_->FlushShapes();
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulse(ToB2(force), ToB2(point), true);
  } else {
    body_->ApplyForce(ToB2(force), ToB2(point), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (body_ == nullptr || Refused(*this, "torque", {torque})) return;
  world_->FlushShapes();
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
}

void Rigidbody2D::WakeUp() {
  if (body_ != nullptr) body_->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const { return body_ != nullptr && body_->IsAwake(); }

}  // namespace engine
