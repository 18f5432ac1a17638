/*
 * Drives single bodies through the Rigidbody2D interface and checks the resulting motion against
 * values worked out by hand. Calls made on the body take effect in the steps that follow, and the
 * result is read back mostly from the object's transform, so the tests cover the exchange between
 * the two in both directions. Expected distances rest on 0.02 s steps, 50 to a second of game
 * time. Boxes made in a loop are destroyed and a frame is run before the next one, or they are
 * placed apart, so they do not collide.
 */
#include "engine/physics/rigidbody_2d.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/platform/log_capture.hpp"
#include "physics_fixture.hpp"

using engine::BoxCollider2D;
using engine::ForceMode2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vector2;

class PhysicsBody : public physics_test::PhysicsFixture {};

TEST_F(PhysicsBody, AKinematicMovePositionArrivesInOneStepAndStopsThere) {
  auto* box = Make<BoxCollider2D>("box", {0, 0}, RigidbodyType2D::Kinematic);
  Rigidbody2D* rb = BodyOf(box);
  Steps(3);
  rb->MovePosition({1, 2});
  rb->MoveRotation(30.0f);
  Steps(2);  // the second frame holds a step
  EXPECT_NEAR(box->transform().position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(box->transform().position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(box->transform().rotation(), 30.0f, 1e-3f);
  // The body must not keep any speed from the move. The ten further frames then confirm it, as a
  // leftover velocity would carry it past x = 1.
  EXPECT_EQ(rb->velocity(), (Vector2{0, 0})) << "the move does not leave the body flying on";
  Steps(10);
  EXPECT_NEAR(box->transform().position().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsBody, VelocityMovesTheTransformInGameTime) {
  auto* box = Make<BoxCollider2D>("box", {0, 0}, RigidbodyType2D::Kinematic);
  BodyOf(box)->SetVelocity({2, 0});
  // Run counts frames, so Run(1.0f) is still 60 of them, but each now advances game time by half
  // as much. At 2 units a second the box gets to 2 x 0.5 = 1.
  engine::Time::SetTimeScale(0.5f);
  Run(1.0f);
  EXPECT_NEAR(box->transform().position().x, 1.0f, 0.05f) << "half a second of game time";
}

TEST_F(PhysicsBody, ADynamicBodyFallsUnderGravityAndItsScale) {
  auto* plain = Make<BoxCollider2D>("plain", {0, 10}, RigidbodyType2D::Dynamic);
  auto* floating = Make<BoxCollider2D>("floating", {3, 10}, RigidbodyType2D::Dynamic);
  BodyOf(floating)->SetGravityScale(0.0f);
  Run(1.0f);
  // Fifty steps of semi-implicit Euler: the drop is g dt^2 n(n+1)/2.
  const float drop = 9.81f * 0.02f * 0.02f * 50.0f * 51.0f / 2.0f;
  // The drop comes to about 5.0. Near the end the body falls about 0.2 in one step, so the
  // tolerance of 0.01 also requires exactly 50 steps in the 60 frames.
  EXPECT_NEAR(plain->transform().position().y, 10.0f - drop, 0.01f);
  EXPECT_NEAR(BodyOf(plain)->velocity().y, -9.81f, 0.01f);
  // Compared exactly: with a gravity scale of zero nothing may move the body, not even by
  // rounding.
  EXPECT_EQ(floating->transform().position().y, 10.0f);
}

TEST_F(PhysicsBody, ATransformMovedByGameCodeCarriesTheBodyAndKeepsItsSpeed) {
  auto* box = Make<BoxCollider2D>("box", {0, 10}, RigidbodyType2D::Dynamic);
  Run(0.5f);
  const float speed = BodyOf(box)->velocity().y;
  box->transform().SetPosition({4, 50});
  Steps(2);
  EXPECT_NEAR(box->transform().position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(box->transform().position().y, 50.0f, 0.5f);
  // Thirty frames hold 25 steps and thirty-two hold 26, so one more step of gravity, about 0.2, is
  // added to the old speed. A move that reset the velocity would leave it near -0.2 instead of
  // about -5.1.
  EXPECT_NEAR(BodyOf(box)->velocity().y, speed - 9.81f * 0.02f, 0.05f);
}

TEST_F(PhysicsBody, TheMassIsTheComponentsWhateverTheShapeSize) {
  struct Case {
    float mass;
    Vector2 size;
  };
  // The first two cases have the same mass but sixteen times the area, so a mass taken from the
  // shape would give them different speeds. An impulse of 3 gives 3 / 2 = 1.5 for these and 3 /
  // 0.5 = 6 for the last.
  for (const Case c : {Case{2.0f, {1, 1}}, Case{2.0f, {4, 4}}, Case{0.5f, {1, 3}}}) {
    auto* box = Make<BoxCollider2D>("box", {0, 0}, RigidbodyType2D::Dynamic, c.size);
    Rigidbody2D* rb = BodyOf(box);
    rb->SetGravityScale(0.0f);
    rb->SetMass(c.mass);
    // Straight after creation, before any step has built the shapes.
    rb->AddForce({3, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 3.0f / c.mass, 1e-4f) << "mass " << c.mass << " size " << c.size.x;
    // Destroy is deferred to the end of the frame, so the Step after it is what removes the box.
    // Without it the next box would be created inside this one.
    GameObject::Destroy(&box->gameObject());
    Step();
  }
}

TEST_F(PhysicsBody, AnOffCentrePushSpinsTheBodyUnlessItsRotationIsFixed) {
  for (const bool fixed : {false, true}) {
    auto* box = Make<BoxCollider2D>("box", {0, 0}, RigidbodyType2D::Dynamic);
    Rigidbody2D* rb = BodyOf(box);
    rb->SetGravityScale(0.0f);
    rb->SetFixedRotation(fixed);
    // The impulse points up and acts 0.5 to the right of the centre, so it lifts the body and also
    // turns it. Fixing the rotation must cancel only the turning, which is why the height is
    // checked in both rounds.
    rb->AddForceAtPosition({0, 1}, {0.5f, 0}, ForceMode2D::Impulse);
    Run(0.2f);
    if (fixed) {
      EXPECT_EQ(box->transform().rotation(), 0.0f);
    } else {
      EXPECT_GT(box->transform().rotation(), 5.0f) << "pushed up on its right side, it turns counter-clockwise";
    }
    EXPECT_GT(box->transform().position().y, 0.1f);
    GameObject::Destroy(&box->gameObject());
    Step();
  }
}

TEST_F(PhysicsBody, AKinematicBodyMadeDynamicStartsToFall) {
  auto* block = Make<BoxCollider2D>("block", {0, 5}, RigidbodyType2D::Kinematic);
  Run(0.5f);
  EXPECT_EQ(block->transform().position().y, 5.0f);
  BodyOf(block)->SetBodyType(RigidbodyType2D::Dynamic);
  Run(0.5f);
  // The 25 steps in half a second make a drop of about 1.3, from 5 to about 3.7. The type change
  // alone has to start it, since nothing else touches the block.
  EXPECT_LT(block->transform().position().y, 4.0f);
}

TEST_F(PhysicsBody, RemovingTheBodyLeavesItsColliderStaticWhereItIs) {
  auto* box = Make<BoxCollider2D>("box", {0, 10}, RigidbodyType2D::Dynamic);
  Run(0.5f);
  // Destroys the component and not its object. It goes at the end of the frame, so the resting
  // height is read only after the Step.
  GameObject::Destroy(BodyOf(box));
  Step();
  const float y = box->transform().position().y;
  Run(0.5f);
  EXPECT_EQ(box->transform().position().y, y);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // By now the box has fallen more than a unit below its start at 10. A collider left behind at
  // the starting height would span 9.5 to 10.5 and the ray would miss it, so a hit shows that it
  // stayed with its object.
  const auto hit = engine::Physics2D::Raycast({-5, y}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, box);
}

// The cart moves at 5 units a second with one child body 10 above and one 10 below, far enough
// apart not to touch. The ball is dynamic and keeps its world position although its parent moves;
// the flag is kinematic and goes with the cart.
TEST_F(PhysicsBody, BelowAMovingBodyADynamicChildKeepsItsPoseAndAKinematicChildIsCarried) {
  GameObject* cart = GameObject::Create("cart");
  cart->AddComponent<BoxCollider2D>();
  cart->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic)->SetVelocity({5, 0});
  GameObject* ball = GameObject::Create("ball", &cart->transform());
  ball->transform().SetLocalPosition({0, 10});
  ball->AddComponent<BoxCollider2D>();
  ball->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  GameObject* flag = GameObject::Create("flag", &cart->transform());
  flag->transform().SetLocalPosition({0, -10});
  flag->AddComponent<BoxCollider2D>();
  flag->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  Run(1.0f);  // long enough for the still ball to fall asleep
  const float cartX = cart->transform().position().x;
  EXPECT_NEAR(cartX, 5.0f, 0.1f);
  EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-3f) << "the parent's move must not drag a simulated child";
  EXPECT_NEAR(ball->transform().position().y, 10.0f, 1e-3f);
  EXPECT_NEAR(flag->transform().position().x, cartX, 1e-3f) << "a kinematic child without a velocity rides along";
  const BoxCollider2D* flagBox = flag->GetComponent<BoxCollider2D>();
  ASSERT_NE(flagBox, nullptr);
  const Rigidbody2D* flagBody = BodyOf(flagBox);
  ASSERT_NE(flagBody, nullptr);
  // The cart covers 5 x 0.02 = 0.1 in one step, so the tolerance lets the flag's body lag its
  // transform by a single step but not by two.
  EXPECT_NEAR(flagBody->position().x, cartX, 0.11f) << "and so does its body";
}

TEST_F(PhysicsBody, NotANumberOrInfinityIsRefusedWithOneLineAndChangesNothing) {
  // These are constexpr so that the lambdas below can use them without a capture.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    // The call to be refused. The name beside it is the wording the warning has to use for that
    // value.
    std::function<void(Rigidbody2D&)> call;
  };
  const Case cases[] = {
      {"velocity", [](Rigidbody2D& b) { b.SetVelocity({kNaN, 0.0f}); }},
      {"velocity", [](Rigidbody2D& b) { b.SetVelocity({0.0f, -kInf}); }},
      {"angular velocity", [](Rigidbody2D& b) { b.SetAngularVelocity(kInf); }},
      {"move to", [](Rigidbody2D& b) { b.MovePosition({kNaN, 1.0f}); }},
      {"turn to", [](Rigidbody2D& b) { b.MoveRotation(kNaN); }},
      {"force", [](Rigidbody2D& b) { b.AddForce({kInf, 0.0f}, ForceMode2D::Impulse); }},
      {"force at a point", [](Rigidbody2D& b) { b.AddForceAtPosition({1.0f, 0.0f}, {kNaN, 0.0f}); }},
      {"torque", [](Rigidbody2D& b) { b.AddTorque(kNaN, ForceMode2D::Impulse); }},
      {"mass", [](Rigidbody2D& b) { b.SetMass(kInf); }},
      {"gravity scale", [](Rigidbody2D& b) { b.SetGravityScale(kNaN); }},
      {"drag", [](Rigidbody2D& b) { b.SetDrag(kInf); }},
      {"angular drag", [](Rigidbody2D& b) { b.SetAngularDrag(kNaN); }},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    x += 5.0f;  // apart, so the bodies never touch
    auto* box = Make<BoxCollider2D>("box", {x, 0}, RigidbodyType2D::Dynamic);
    Rigidbody2D* rb = BodyOf(box);
    rb->SetGravityScale(0.0f);
    // Nonzero speeds are set first, so a refusal that cleared the motion would be noticed as well
    // as one that let the bad value in.
    rb->SetVelocity({1.0f, 2.0f});
    rb->SetAngularVelocity(30.0f);
    Steps(2);
    const float mass = rb->mass();
    // Capturing starts after the body is set up, so the single line expected below can only come
    // from the refused call.
    engine::LogCapture capture;
    c.call(*rb);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].level, spdlog::level::warn) << c.name;
    // The bracket must follow the name directly, so "force" is not satisfied by a line about
    // "force at a point".
    EXPECT_NE(lines[0].text.find(std::string(c.name) + " ("), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("refused"), std::string::npos) << lines[0].text;
    EXPECT_EQ(rb->mass(), mass) << c.name;
    EXPECT_EQ(rb->gravityScale(), 0.0f) << c.name;
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f) << c.name;
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f) << c.name;
    EXPECT_NEAR(rb->angularVelocity(), 30.0f, 0.5f) << c.name;
    // Reading the values back is not enough, as a bad number might only show once a step uses it.
    // The body is run on and must still rise at its 2 units a second.
    const Vector2 before = rb->position();
    Steps(3);
    // Three frames of 1/60 s hold two or three steps: the body flew on at its own speed.
    EXPECT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y)) << c.name;
    EXPECT_GT(rb->position().y, before.y) << c.name;
    EXPECT_TRUE(std::isfinite(rb->rotation())) << c.name;
  }
}
