/*
 * Runs small scenes through whole frames and compares what the colliders' ContactLog components
 * heard, and where bodies ended up, with the expected result. It covers triggers entered and left
 * in different ways, the layer table, ignored pairs, and bodies coming to rest on an edge. Scenes
 * are built first and then stepped, since overlaps and contacts are found by physics steps. A 1/60
 * s frame can pass without a 0.02 s step, so tests wait at least two frames when they need one.
 * Logs are compared as complete lists, which also catches repeated or unwanted callbacks.
 */
#include "engine/physics/physics_world.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/edge_collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/polygon_collider_2d.hpp"
#include "physics_fixture.hpp"

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::RigidbodyType2D;
using engine::Vector2;
using physics_test::ContactLog;
using physics_test::Strings;

namespace {

// How the moving collider of a trigger case crosses the one standing at the origin.
enum class Move { Transform, MovePosition, Velocity, Gravity };

// Describes the two colliders of a crossing and how the mover travels. At least one side is a
// trigger in the cases below, so the two never push each other.
struct CrossingCase {
  const char* name;
  std::optional<RigidbodyType2D> moverBody;  // nullopt: a static collider
  bool moverTrigger;
  std::optional<RigidbodyType2D> standBody;
  bool standTrigger;
  Move move;
};

// Takes its engine and helpers from PhysicsFixture and only the parameter from WithParamInterface,
// because TestWithParam would bring in a second ::testing::Test base.
class PhysicsTriggerCrossing : public physics_test::PhysicsFixture,
                               public ::testing::WithParamInterface<CrossingCase> {};

}  // namespace

// Whatever the body types and however the mover is moved, each side hears one enter and one exit.
TEST_P(PhysicsTriggerCrossing, EachSideHearsOneEnterThenOneExit) {
  // The mover starts 3 units away, to the left or above, and must come out on the far side within
  // 60 frames, one second. The boxes overlap while their centres are less than 0.5 + 0.25 = 0.75
  // apart on the line of travel.
  const CrossingCase& c = GetParam();
  const bool falls = c.move == Move::Gravity;
  auto* stand = Make<BoxCollider2D>("stand", {0, 0}, c.standBody);
  auto* mover = Make<BoxCollider2D>("mover", falls ? Vector2{0, 3} : Vector2{-3, 0}, c.moverBody, Vector2{0.5f, 0.5f});
  stand->SetIsTrigger(c.standTrigger);
  mover->SetIsTrigger(c.moverTrigger);
  // Only the falling case keeps gravity; the rest cross sideways.
  for (Collider2D* collider : {static_cast<Collider2D*>(stand), static_cast<Collider2D*>(mover)})
    if (engine::Rigidbody2D* rb = BodyOf(collider); rb != nullptr && !(falls && collider == mover))
      rb->SetGravityScale(0.0f);
  // Set once, since no gravity or contact changes it: 6 units a second for one second takes the
  // mover from -3 to about 3.
  if (c.move == Move::Velocity) BodyOf(mover)->SetVelocity({6, 0});

  for (int frame = 0; frame < 60; ++frame) {
    // The position is read afresh each frame, so both moves below are relative to where the mover
    // really is. By transform it goes 60 x 0.1 = 6 units. MovePosition takes effect in a physics
    // step, and 60 frames hold about 50 of those, so 0.12 a step also makes about 6.
    const Vector2 at = mover->transform().position().xy();
    if (c.move == Move::Transform) mover->transform().SetPosition(at + Vector2{0.1f, 0});
    if (c.move == Move::MovePosition) BodyOf(mover)->MovePosition(at + Vector2{0.12f, 0});
    Step();
  }
  const Vector2 end = mover->transform().position().xy();
  // Past 1.0 the boxes are clear of each other, as they part at 0.75. Without this check a mover
  // that stopped short would show up only as a puzzling missing exit. The falling one drops about
  // 5 units, from 3 to about -2.
  ASSERT_GT(falls ? -end.y : end.x, 1.0f) << "the mover should have crossed the stand";
  // A solid contact would add a "touch" line, so the exact list also shows that the pair was
  // handled as a trigger pair only.
  EXPECT_EQ(LogOf(mover), (Strings{"enter stand", "exit stand"}));
  EXPECT_EQ(LogOf(stand), (Strings{"enter mover", "exit mover"}));
}

// The pairs put the trigger on the mover, on the stand or on both, and mix static, kinematic and
// dynamic sides. StaticTriggerMovedByTransform has no Rigidbody2D on either side, so there the
// overlap must be noticed from the transform alone.
INSTANTIATE_TEST_SUITE_P(
    BodyTypes, PhysicsTriggerCrossing,
    ::testing::Values(
        CrossingCase{"KinematicBodyIntoStaticTrigger", RigidbodyType2D::Kinematic, false, std::nullopt, true, Move::Velocity},
        CrossingCase{"KinematicMovedByTransformIntoStaticTrigger", RigidbodyType2D::Kinematic, false, std::nullopt, true,
                     Move::Transform},
        CrossingCase{"KinematicTriggerThroughStaticCollider", RigidbodyType2D::Kinematic, true, std::nullopt, false,
                     Move::MovePosition},
        CrossingCase{"DynamicBodyFallsThroughStaticTrigger", RigidbodyType2D::Dynamic, false, std::nullopt, true,
                     Move::Gravity},
        CrossingCase{"KinematicTriggerAcrossKinematicBody", RigidbodyType2D::Kinematic, true, RigidbodyType2D::Kinematic,
                     false, Move::Velocity},
        CrossingCase{"DynamicTriggerThroughDynamicBody", RigidbodyType2D::Dynamic, true, RigidbodyType2D::Dynamic, false,
                     Move::Velocity},
        CrossingCase{"StaticTriggerMovedByTransformIntoStaticCollider", std::nullopt, true, std::nullopt, false,
                     Move::Transform},
        CrossingCase{"TriggerThroughTrigger", RigidbodyType2D::Kinematic, true, std::nullopt, true, Move::Velocity}),
    physics_test::CaseName{});

namespace {

// When the exit of an ended overlap arrives: during the call that ends it, with the frame's
// deferred destroys, or from a later physics step.
enum class ExitArrives { AtOnce, EndOfFrame, NextStep };

// How an overlap is ended while the two colliders still lie on each other.
struct EndingCase {
  const char* name;
  std::function<void(Collider2D& visitor)> end;
  ExitArrives arrives;
  bool visitorHearsExit;  // the visitor's own object is still there and active to hear it
  std::function<void(Collider2D& visitor)> undo;  // empty when the visitor cannot come back
};

// Runs one ending per case against the same scene: a static trigger zone with a kinematic visitor
// lying inside it.
class PhysicsTriggerEnding : public physics_test::PhysicsFixture, public ::testing::WithParamInterface<EndingCase> {};

}  // namespace

// Checks the log at each moment an exit could arrive: right after the call, after one frame, and
// after two more. That way an exit that is too early, too late or doubled fails, not only one that
// never comes.
TEST_P(PhysicsTriggerEnding, TheOtherSideHearsOneExit) {
  const EndingCase& c = GetParam();
  auto* zone = Make<BoxCollider2D>("zone", {0, 0}, std::nullopt);
  zone->SetIsTrigger(true);
  auto* visitor = Make<BoxCollider2D>("visitor", {0.2f, 0}, RigidbodyType2D::Kinematic);
  // Two frames are 0.033 s, enough for at least one 0.02 s step, so the overlap is known before it
  // is ended.
  Steps(2);
  ASSERT_EQ(LogOf(zone), (Strings{"enter visitor"}));
  // Held as a Ref because ObjectDestroyed takes the log away with its object; the Ref then tests
  // false, where a raw pointer would dangle.
  const engine::Ref<ContactLog> visitorLog = visitor->GetComponent<ContactLog>();
  const Strings exited{"enter visitor", "exit visitor"};

  c.end(*visitor);
  // Comparing the two booleans tests both directions: an AtOnce ending must already have its exit
  // here, and the others must not have it yet.
  EXPECT_EQ(LogOf(zone) == exited, c.arrives == ExitArrives::AtOnce);
  // Only the EndOfFrame cases are checked after this frame. A NextStep case may still be waiting,
  // because one frame need not contain a step.
  Step();
  if (c.arrives == ExitArrives::EndOfFrame) {
    EXPECT_EQ(LogOf(zone), exited) << "destroyed at the end of the frame";
  }
  Steps(2);
  EXPECT_EQ(LogOf(zone), exited);
  // The log outlives the visitor's collider in ColliderDestroyed and hears the exit there. In
  // ObjectDeactivated it survives too, but its object is inactive, so it keeps only the enter.
  if (visitorLog) {
    EXPECT_EQ(visitorLog->lines, c.visitorHearsExit ? (Strings{"enter zone", "exit zone"}) : (Strings{"enter zone"}));
  } else {
    EXPECT_FALSE(c.visitorHearsExit) << "the visitor was destroyed";
  }
  // The destroying cases leave undo empty, and visitor may then point at a collider that no longer
  // exists, so nothing below may run for them.
  if (!c.undo) return;
  c.undo(*visitor);
  Steps(2);
  EXPECT_EQ(LogOf(zone), (Strings{"enter visitor", "exit visitor", "enter visitor"})) << "back again, it enters again";
}

// Disabling the collider or deactivating its object gives the exit during the call. Stopping the
// simulation or moving away is noticed by a later step, and destroying waits for the end of the
// frame. MovedAway puts the visitor at x = 5, far outside the zone, and its undo returns it to the
// centre.
INSTANTIATE_TEST_SUITE_P(
    Endings, PhysicsTriggerEnding,
    ::testing::Values(
        EndingCase{"ColliderDisabled", [](Collider2D& v) { v.SetEnabled(false); }, ExitArrives::AtOnce, true,
                   [](Collider2D& v) { v.SetEnabled(true); }},
        EndingCase{"ObjectDeactivated", [](Collider2D& v) { v.gameObject().SetActive(false); }, ExitArrives::AtOnce,
                   false, [](Collider2D& v) { v.gameObject().SetActive(true); }},
        EndingCase{"BodyNotSimulated", [](Collider2D& v) { v.GetComponent<engine::Rigidbody2D>()->SetSimulated(false); },
                   ExitArrives::NextStep, true,
                   [](Collider2D& v) { v.GetComponent<engine::Rigidbody2D>()->SetSimulated(true); }},
        EndingCase{"ObjectDestroyed", [](Collider2D& v) { GameObject::Destroy(&v.gameObject()); },
                   ExitArrives::EndOfFrame, false, {}},
        EndingCase{"ColliderDestroyed", [](Collider2D& v) { GameObject::Destroy(&v); }, ExitArrives::EndOfFrame, true,
                   {}},
        EndingCase{"MovedAway", [](Collider2D& v) { v.transform().SetPosition({5, 0}); }, ExitArrives::NextStep, true,
                   [](Collider2D& v) { v.transform().SetPosition({0, 0}); }}),
    physics_test::CaseName{});

namespace {
// Switches off whatever enters its trigger, from inside the enter callback.
class SwitchOffVisitors : public engine::Component {
 public:
  // Disabling a collider raises its exit at once, so the exit is produced while the enter is still
  // being delivered.
  void OnTriggerEnter2D(Collider2D& other) override { other.SetEnabled(false); }
};

// Every exit follows its own enter.
bool Balanced(const Strings& lines) {
  // Checks the alternation by index: even lines must be enters, odd lines exits. An even length
  // then means the last enter was closed. {"enter a", "exit a"} passes, {"enter a"} fails, and an
  // empty log passes. The names after the verb are not compared.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with(i % 2 == 0 ? "enter " : "exit ") == false) return false;
  return lines.size() % 2 == 0;
}
}  // namespace

class PhysicsTriggerCallbacks : public physics_test::PhysicsFixture {};

// The zone gets a second listener beside its ContactLog, which disables the visitor in the middle
// of the enter. The zone's log must still hold the enter before the exit.
TEST_F(PhysicsTriggerCallbacks, ACollidersSwitchedOffByAnEnterLeavesBothSidesBalanced) {
  auto* zone = Make<BoxCollider2D>("zone", {0, 0}, std::nullopt);
  zone->SetIsTrigger(true);
  zone->gameObject().AddComponent<SwitchOffVisitors>();
  auto* visitor = Make<BoxCollider2D>("visitor", {0, 0}, RigidbodyType2D::Kinematic);
  Steps(3);
  EXPECT_FALSE(visitor->enabled());
  EXPECT_EQ(LogOf(zone), (Strings{"enter visitor", "exit visitor"}));
  // Whether the visitor heard its enter first depends on which side is told first; either way
  // it never hears an exit without an enter, or an enter after its exit.
  EXPECT_TRUE(Balanced(LogOf(visitor))) << ::testing::PrintToString(LogOf(visitor));
}

// The collider sits on the child and the Rigidbody2D on the parent, so a trigger message has two
// objects to reach on that side. The zone hears one enter only, and it names the hand, the object
// that owns the collider.
TEST_F(PhysicsTriggerCallbacks, AChildColliderReportsToItsObjectAndToItsBodysObject) {
  auto* zone = Make<BoxCollider2D>("zone", {0, 0}, std::nullopt);
  zone->SetIsTrigger(true);
  GameObject* hero = GameObject::Create("hero");
  hero->AddComponent<engine::Rigidbody2D>(RigidbodyType2D::Kinematic);
  auto* heroLog = hero->AddComponent<ContactLog>();
  GameObject* hand = GameObject::Create("hand", &hero->transform());
  hand->AddComponent<BoxCollider2D>();
  auto* handLog = hand->AddComponent<ContactLog>();
  // Moves the hero clear before the first frame runs. Otherwise the hand would lie in the zone
  // from the start, and the test would not show an enter caused by moving the parent.
  hero->transform().SetPosition({-4, 0});
  Steps(2);
  hero->transform().SetPosition({0, 0});
  Steps(2);
  EXPECT_EQ(handLog->lines, (Strings{"enter zone"}));
  EXPECT_EQ(heroLog->lines, (Strings{"enter zone"}));
  EXPECT_EQ(LogOf(zone), (Strings{"enter hand"}));
  // No step follows, as disabling a collider delivers the exit within the call, to the hand and to
  // the hero alike.
  hand->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(handLog->lines, (Strings{"enter zone", "exit zone"}));
  EXPECT_EQ(heroLog->lines, (Strings{"enter zone", "exit zone"})) << "the exit goes where the enter went";
}

// ---- layers ------------------------------------------------------------------------------

namespace {

// Indices follow the order of the names: Default 0, Ghost 1, Wall 2. Default meets Default and
// Wall, Ghost meets only Ghost, and Wall does not meet Wall. Each pair is written in both rows,
// because a one-sided table is refused.
constexpr const char* kLayerTable = R"({
  "layers": ["Default", "Ghost", "Wall"],
  "collide": { "Default": ["Default", "Wall"], "Ghost": ["Ghost"], "Wall": ["Default"] }
})";

struct LayerCase {
  const char* name;
  int still;   // layer of the trigger zone and of the ground
  int moving;  // layer of the visitor and of the falling box
  bool collide;
};

class PhysicsLayerMatrix : public physics_test::PhysicsFixture, public ::testing::WithParamInterface<LayerCase> {
 protected:
  // The fixture's constructor has already set the default table, and its destructor sets it again,
  // so this table lasts for one test. If it fails to load, gtest skips the test body.
  void SetUp() override { UseLayers(kLayerTable); }
};

}  // namespace

// Builds two scenes 10 units apart so they cannot disturb each other: an overlap at x = -5 for
// triggers and a box falling on ground at x = 5 for solid contacts. One pair of layers must decide
// both.
TEST_P(PhysicsLayerMatrix, DecidesBothTriggersAndContacts) {
  const LayerCase& c = GetParam();
  auto* zone = Make<BoxCollider2D>("zone", {-5, 0}, std::nullopt);
  zone->SetIsTrigger(true);
  auto* visitor = Make<BoxCollider2D>("visitor", {-5, 0}, RigidbodyType2D::Kinematic);
  auto* ground = Make<BoxCollider2D>("ground", {5, 0}, std::nullopt, Vector2{4, 1});
  auto* box = Make<BoxCollider2D>("box", {5, 2}, RigidbodyType2D::Dynamic);
  // Layers are given before the first frame, so no step ever sees these objects on their default
  // layer.
  zone->gameObject().SetLayer(c.still);
  ground->gameObject().SetLayer(c.still);
  visitor->gameObject().SetLayer(c.moving);
  box->gameObject().SetLayer(c.moving);
  Run(1.5f);
  EXPECT_EQ(LogOf(zone), c.collide ? Strings{"enter visitor"} : Strings{});
  if (c.collide) {
    // The ground's top is at 0.5 and the box is half a unit from centre to bottom, so it rests at
    // 1.0. If nothing stops it, 1.5 s of falling takes it far below -2.
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.03f) << "rests on the ground";
  } else {
    EXPECT_LT(box->transform().position().y, -2.0f) << "falls through the ground";
  }
}

// The first number is the layer of the still objects, the second that of the moving ones.
// WallWithWall shows that a layer does not meet itself unless its own row says so.
INSTANTIATE_TEST_SUITE_P(Pairs, PhysicsLayerMatrix,
                         ::testing::Values(LayerCase{"DefaultWithDefault", 0, 0, true},
                                           LayerCase{"WallWithDefault", 2, 0, true},
                                           LayerCase{"WallWithWall", 2, 2, false},
                                           LayerCase{"DefaultWithGhost", 0, 1, false}),
                         physics_test::CaseName{});

// First lets the overlap and the contact form with everything on layer 0, then moves the visitor
// and the box to Ghost, which does not meet Default. Both logs must then close with one exit or
// part.
TEST_F(PhysicsLayerMatrix, ChangingALayerAtRunTimeEndsContactsAndOverlaps) {
  auto* zone = Make<BoxCollider2D>("zone", {-5, 0}, std::nullopt);
  zone->SetIsTrigger(true);
  auto* visitor = Make<BoxCollider2D>("visitor", {-5, 0}, RigidbodyType2D::Kinematic);
  Make<BoxCollider2D>("ground", {5, 0}, std::nullopt, Vector2{4, 1});
  auto* box = Make<BoxCollider2D>("box", {5, 2}, RigidbodyType2D::Dynamic);
  Run(1.5f);
  ASSERT_NEAR(box->transform().position().y, 1.0f, 0.03f);
  ASSERT_EQ(LogOf(zone), (Strings{"enter visitor"}));
  visitor->gameObject().SetLayer(1);
  box->gameObject().SetLayer(1);
  Run(1.0f);
  EXPECT_EQ(LogOf(zone), (Strings{"enter visitor", "exit visitor"}));
  EXPECT_EQ(LogOf(box), (Strings{"touch ground", "part ground"}));
  EXPECT_LT(box->transform().position().y, 0.0f) << "a sleeping box must still be let go";
}

// No object changes here, only the table. The box starts on Wall and rests on Default ground, and
// once no layers meet it has to fall although its contact already existed.
TEST_F(PhysicsLayerMatrix, ReplacingTheTableRefiltersExistingContacts) {
  Make<BoxCollider2D>("ground", {0, 0}, std::nullopt, Vector2{4, 1});
  auto* box = Make<BoxCollider2D>("box", {0, 2}, RigidbodyType2D::Dynamic);
  box->gameObject().SetLayer(2);
  Run(1.5f);
  ASSERT_NEAR(box->transform().position().y, 1.0f, 0.03f);
  // The rows are empty but present, since a layer without a row makes the table invalid.
  UseLayers(R"({"layers": ["Default", "Ghost", "Wall"], "collide": {"Default": [], "Ghost": [], "Wall": []}})");
  Run(1.0f);
  EXPECT_LT(box->transform().position().y, 0.0f);
}

// ---- ignored pairs -------------------------------------------------------------------------

class PhysicsIgnore : public physics_test::PhysicsFixture {};

// The ghost and the solid box fall onto the same ground. The solid one is the control: it shows
// that ignoring affects the named pair and not the ground as a whole. The zone sits at y = 8, out
// of the way of both.
TEST_F(PhysicsIgnore, AnIgnoredPairPassesThroughAndNeverTriggers) {
  auto* ground = Make<BoxCollider2D>("ground", {0, 0}, std::nullopt, Vector2{10, 1});
  auto* ghost = Make<BoxCollider2D>("ghost", {-2, 2}, RigidbodyType2D::Dynamic);
  auto* solid = Make<BoxCollider2D>("solid", {2, 2}, RigidbodyType2D::Dynamic);
  auto* zone = Make<BoxCollider2D>("zone", {0, 8}, std::nullopt);
  zone->SetIsTrigger(true);
  auto* visitor = Make<BoxCollider2D>("visitor", {0, 8}, RigidbodyType2D::Kinematic);
  engine::Physics2D::IgnoreCollision(*ghost, *ground);
  engine::Physics2D::IgnoreCollision(*zone, *visitor);
  // The pair was given as ghost, ground and is asked for as ground, ghost, so the order of the two
  // must not matter.
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(*ground, *ghost));
  Run(1.5f);
  EXPECT_LT(ghost->transform().position().y, -2.0f);
  EXPECT_NEAR(solid->transform().position().y, 1.0f, 0.03f);
  EXPECT_EQ(LogOf(zone), Strings{});

  // Passing false lifts the ignore. The visitor never left the zone, so the enter must come from
  // the overlap that is already there, without any movement.
  engine::Physics2D::IgnoreCollision(*zone, *visitor, false);
  Steps(2);
  EXPECT_EQ(LogOf(zone), (Strings{"enter visitor"}));
}

TEST_F(PhysicsIgnore, IgnoringATouchingPairLetsItGo) {
  auto* ground = Make<BoxCollider2D>("ground", {0, 0}, std::nullopt, Vector2{10, 1});
  auto* box = Make<BoxCollider2D>("box", {0, 2}, RigidbodyType2D::Dynamic);
  Run(1.5f);
  ASSERT_EQ(LogOf(box), (Strings{"touch ground"}));
  engine::Physics2D::IgnoreCollision(*box, *ground);
  // A body at rest may be asleep, and a sleeping body does not fall, so the test wakes it itself
  // instead of relying on IgnoreCollision to do so.
  BodyOf(box)->WakeUp();
  Run(0.5f);
  EXPECT_EQ(LogOf(box), (Strings{"touch ground", "part ground"}));
  // Half a second of free fall is about 1.3 units, which takes the box from 1.0 to below zero,
  // well past the limit.
  EXPECT_LT(box->transform().position().y, 0.5f);
}

// ---- resting on the ground ------------------------------------------------------------------

namespace {

// A shape to drop and the height its object must end at. The height is that of the transform and
// not of the shape's lowest point, so it depends on where the shape sits relative to its object.
struct RestCase {
  const char* name;
  // Adds the falling body's shape: to `body` itself or below it.
  std::function<void(GameObject& body)> shape;
  float restY;  // where the body's transform comes to rest
};

class PhysicsRest : public physics_test::PhysicsFixture, public ::testing::WithParamInterface<RestCase> {};

}  // namespace

// Drops each shape from y = 3 onto a line at y = 0, so restY is simply how far the shape reaches
// below its transform. Afterwards the body is lifted away to see the contact end.
TEST_P(PhysicsRest, ADynamicBodyFallsOntoAnEdgeAndRests) {
  const RestCase& c = GetParam();
  auto* ground = Make<engine::EdgeCollider2D>("ground", {0, 0}, std::nullopt, std::vector<Vector2>{{-6, 0}, {6, 0}});
  GameObject* body = GameObject::Create("body");
  body->transform().SetPosition({0.0f, 3.0f});
  c.shape(*body);
  auto* rb = body->AddComponent<engine::Rigidbody2D>();
  auto* heard = body->AddComponent<ContactLog>();
  Run(2.5f);
  EXPECT_NEAR(body->transform().position().y, c.restY, 0.03f);
  EXPECT_NEAR(body->transform().position().x, 0.0f, 0.03f);
  EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
  // One line for the whole fall: a body that bounced off and landed again would add a "part" and
  // another "touch".
  EXPECT_EQ(heard->lines, (Strings{"touch ground"}));
  // The ground names the collider it touched, which may sit on a child of the body.
  EXPECT_EQ(LogOf(ground), (Strings{"touch " + body->GetComponentInChildren<Collider2D>()->gameObject().name()}));
  // The normal handed to the body's log points away from the ground towards the body, so +1 in y
  // is up. The contact point lies on the line itself, near y = 0.
  EXPECT_NEAR(heard->lastNormal.y, 1.0f, 1e-3f) << "the ground pushes the body up";
  EXPECT_NEAR(heard->lastPoint.y, 0.0f, 0.05f);

  // Setting the transform must both end the contact and carry the body along. If the body kept its
  // old place, the next step would write about restY back instead of 5. Two frames of new falling
  // cost only about 0.01, inside the tolerance.
  body->transform().SetPosition({0.0f, 5.0f});
  Steps(2);
  EXPECT_EQ(heard->lines, (Strings{"touch ground", "part ground"}));
  EXPECT_NEAR(body->transform().position().y, 5.0f, 0.05f) << "a transform moved by game code reaches the body";
}

// The box and the circle are centred on their object and reach 0.5 below it, so they rest at 0.5.
// The other cases move the lowest point by their outline, by a child object, or by scale and
// offset.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsRest,
    ::testing::Values(
        RestCase{"Box", [](GameObject& b) { b.AddComponent<BoxCollider2D>(); }, 0.5f},
        RestCase{"Circle", [](GameObject& b) { b.AddComponent<engine::CircleCollider2D>(0.5f); }, 0.5f},
        RestCase{"Triangle",
                 [](GameObject& b) {
                   // The base lies at y = 0 in the body's own space, so the transform itself comes
                   // to rest on the line.
                   b.AddComponent<engine::PolygonCollider2D>(std::vector<Vector2>{{-0.5f, 0}, {0.5f, 0}, {0, 1}});
                 },
                 0.0f},
        RestCase{"ConcaveCup",
                 [](GameObject& b) {
                   // The outline is a floor from y = 0 to 0.5 with a wall up to 1 at each end, so
                   // the notch makes it concave. Its bottom is at 0, which puts the transform at 0
                   // as well.
                   b.AddComponent<engine::PolygonCollider2D>(std::vector<Vector2>{
                       {-1, 0}, {1, 0}, {1, 1}, {0.5f, 1}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, 1}, {-1, 1}});
                 },
                 0.0f},
        RestCase{"BoxOnAChildObject",
                 [](GameObject& b) {
                   GameObject* foot = GameObject::Create("foot", &b.transform());
                   // The foot's centre is 1 below the body and its bottom another 0.5 lower, hence
                   // 1.5.
                   foot->transform().SetLocalPosition({0, -1});
                   foot->AddComponent<BoxCollider2D>();
                 },
                 1.5f},
        RestCase{"ScaledBoxWithOffset",
                 [](GameObject& b) {
                   // The scale applies to the offset as well as to the size: the box is 2 high and
                   // its centre is raised by 0.5 x 2 = 1, so its bottom is level with the
                   // transform. An unscaled offset would leave the body resting at 0.5.
                   b.transform().SetLocalScale({2, 2, 1});
                   b.AddComponent<BoxCollider2D>()->SetOffset({0, 0.5f});
                 },
                 0.0f}),
    physics_test::CaseName{});
