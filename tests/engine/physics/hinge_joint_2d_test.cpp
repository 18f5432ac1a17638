/*
 * Hangs a bar by its left end and steps the physics world to see how the hinge holds, limits and
 * drives it. `MakeBar` builds the bar level with its pivot at the world origin, so its joint angle
 * starts at zero and falling makes it negative. Without a connected body the pivot is fixed in the
 * world; with one, it moves, disappears and returns with that body.
 */
#include "engine/physics/hinge_joint_2d.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.hpp"
#include "physics_fixture.hpp"

using engine::BoxCollider2D;
using engine::GameObject;
using engine::HingeJoint2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vector2;

namespace {

// A 2 x 0.2 bar lying along +x from the world origin, its left end hinged there.
struct Bar {
  GameObject* object;
  Rigidbody2D* body;
  HingeJoint2D* hinge;
};

// `at` is the bar's centre, so the default (1, 0) puts the left end of the 2-long bar on the
// origin. The anchor (-1, 0) is local to the bar and marks that same end.
Bar MakeBar(Vector2 at = {1, 0}) {
  GameObject* object = GameObject::Create("bar");
  object->transform().SetPosition(at);
  object->AddComponent<BoxCollider2D>(Vector2{2, 0.2f});
  auto* body = object->AddComponent<Rigidbody2D>();
  auto* hinge = object->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-1, 0});
  return {object, body, hinge};
}

// Where the bar's left end is in the world.
Vector2 LeftEnd(const Bar& bar) { return bar.object->transform().TransformPoint({-1, 0}).xy(); }

struct LimitCase {
  const char* name;
  bool useLimits;
  engine::JointAngleLimits2D limits;
  float lowest;   // the lowest angle the falling bar may reach
  float settles;  // where it ends, when it settles (ignored without limits)
};

class PhysicsHingeLimits : public physics_test::PhysicsFixture, public ::testing::WithParamInterface<LimitCase> {};

}  // namespace

TEST_P(PhysicsHingeLimits, TheBarSwingsDownOnlyAsFarAsTheLimitsLetIt) {
  const LimitCase& c = GetParam();
  Bar bar = MakeBar();
  bar.hinge->SetUseLimits(c.useLimits);
  bar.hinge->SetLimits(c.limits);
  // Keeps the deepest angle seen, since a brief swing past the limit would not show in the final
  // angle.
  float lowest = 0.0f;
  for (int frame = 0; frame < 180; ++frame) {
    Step();
    lowest = std::min(lowest, bar.hinge->jointAngle());
    // Measured after every step, because a pivot that slipped and recovered would go unnoticed at
    // the end.
    ASSERT_LT(Vector2::Distance(LeftEnd(bar), {0, 0}), 0.02f) << "the pinned end moved, frame " << frame;
  }
  EXPECT_TRUE(bar.hinge->isConnected());
  if (c.useLimits) {
    EXPECT_GT(lowest, c.lowest);
    EXPECT_NEAR(bar.hinge->jointAngle(), c.settles, 1.5f);
    // The bar began unturned and hangs from the world, so its own rotation equals the joint angle.
    EXPECT_NEAR(bar.object->transform().rotation(), c.settles, 1.5f);
  } else {
    EXPECT_LT(lowest, c.lowest);
  }
}

// The limited cases allow 2 degrees of overshoot, for example -32 for a limit of -30. "Free" sets
// limits too, but has to fall past -80 because they are switched off. The pair {45, -45} must act
// like {-45, 45}, and a lower limit of 0 holds the bar level.
INSTANTIATE_TEST_SUITE_P(
    Limits, PhysicsHingeLimits,
    ::testing::Values(LimitCase{"Free", false, {-30, 30}, -80.0f, 0.0f},
                      LimitCase{"Within30Degrees", true, {-30, 30}, -32.0f, -30.0f},
                      LimitCase{"LimitsGivenTheOtherWayRound", true, {45, -45}, -47.0f, -45.0f},
                      LimitCase{"CannotDropAtAll", true, {0, 90}, -2.0f, 0.0f}),
    physics_test::CaseName{});

class PhysicsHinge : public physics_test::PhysicsFixture {};

TEST_F(PhysicsHinge, AConnectedBodyCarriesThePivot) {
  GameObject* hanger = GameObject::Create("hanger");
  // A kinematic body ignores gravity and the bar's weight, so it covers 2 units in one second.
  hanger->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic)->SetVelocity({2, 0});
  Bar bar = MakeBar();
  bar.hinge->SetConnectedBody(hanger->GetComponent<Rigidbody2D>());
  Run(1.0f);
  EXPECT_NEAR(hanger->transform().position().x, 2.0f, 0.05f);
  EXPECT_LT(Vector2::Distance(LeftEnd(bar), hanger->transform().position().xy()), 0.02f);
}

TEST_F(PhysicsHinge, TheJointGoesWithItsConnectedBodyAndComesBackWithIt) {
  GameObject* hanger = GameObject::Create("hanger");
  auto* hangerBody = hanger->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  Bar bar = MakeBar();
  bar.hinge->SetConnectedBody(hangerBody);
  Steps(2);
  ASSERT_TRUE(bar.hinge->isConnected());
  hangerBody->SetEnabled(false);
  // Holds at once, with no step in between.
  EXPECT_FALSE(bar.hinge->isConnected());
  Run(0.5f);
  EXPECT_LT(bar.object->transform().position().y, -0.5f) << "without the joint the bar falls";
  EXPECT_FALSE(bar.hinge->isConnected()) << "a switched-off connected body does not pin the bar to the world";
  // The hinge is not given the body again; it has to remember it and rebuild the joint.
  hangerBody->SetEnabled(true);
  Steps(2);
  EXPECT_TRUE(bar.hinge->isConnected());
  GameObject::Destroy(hanger);
  Step();
  EXPECT_FALSE(bar.hinge->isConnected());
}

TEST_F(PhysicsHinge, AMotorTurnsTheBarAtItsSpeed) {
  Bar bar = MakeBar();
  bar.body->SetGravityScale(0.0f);
  bar.hinge->SetUseMotor(true);
  bar.hinge->SetMotor({90.0f, 1000.0f});
  Run(1.0f);
  // Gravity is off, so the motor alone turns the bar: 90 degrees per second for one second gives
  // about 90 degrees.
  EXPECT_NEAR(bar.hinge->jointSpeed(), 90.0f, 1.0f);
  EXPECT_NEAR(bar.hinge->jointAngle(), 90.0f, 5.0f);
}
