/*
 * Checks how a ragdoll is built from a skeleton, thrown, simulated and blended back to the
 * animated pose. The tests share one stick figure: MakeBody puts it in the scene with a ragdoll
 * and the spine component that throws it, a test adjusts the settings, and then the ragdoll is
 * built by Apply or by a Throw. Settings must be in place before that build, since it is what
 * turns them into bodies, colliders and hinges. Afterwards the fixture's Step, Steps and Run
 * advance the engine, and the tests compare bodies, bones and coroutine state.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/bone_ragdoll.hpp"
#include "actors/raggedy_spine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/edge_collider_2d.hpp"
#include "engine/physics/hinge_joint_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/physics_fixture.hpp"
#include "engine/physics/polygon_collider_2d.hpp"
#include "engine/platform/log_capture.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "engine/skeleton/skeleton_test_data.hpp"

using engine::Bone;
using engine::GameObject;
using engine::HingeJoint2D;
using engine::Rigidbody2D;
using engine::Vector2;
using game::BoneRagdoll;
using game::RaggedySpine;

namespace {

// A stick figure standing on the origin and facing right: the hip 1 unit up, the body and head
// pointing up from it, one arm straight out to the right (arm, forearm, a hand of length 0) and
// one leg straight down to a foot of length 0 on the origin. The head carries a bounding box
// 0.3 x 0.3.
std::shared_ptr<const engine::SkeletonData> Figure() {
  // Parsed on the first call and then shared by the figures of all tests; it is const, so a test
  // changes the pose of its own skeleton and not this data. With the object on the origin the
  // joints lie at hip (0, 1), head (0, 1.5), arm (0, 1.45), forearm (0.4, 1.45), hand (0.75, 1.45)
  // and foot (0, 0). Several expected positions below depend on these numbers.
  static const auto data = engine::testing_skeleton::Inline(R"({
    "bones": [
      {"name": "root"},
      {"name": "hip", "parent": "root", "y": 1.0},
      {"name": "body", "parent": "hip", "rotation": 90, "length": 0.5},
      {"name": "head", "parent": "body", "x": 0.5, "length": 0.3},
      {"name": "arm", "parent": "body", "x": 0.45, "rotation": -90, "length": 0.4},
      {"name": "forearm", "parent": "arm", "x": 0.4, "length": 0.35},
      {"name": "hand", "parent": "forearm", "x": 0.35},
      {"name": "leg", "parent": "hip", "rotation": -90, "length": 1.0},
      {"name": "foot", "parent": "leg", "x": 1.0}
    ],
    "slots": [{"name": "headBox", "bone": "head", "attachment": "headBox"}],
    "skins": [{"name": "default", "attachments": {"headBox": {"headBox": {
      "type": "boundingbox", "points": [[0, -0.15], [0.3, -0.15], [0.3, 0.15], [0, 0.15]]}}}}]
  })");
  return data;
}

// The hip comes first because RagdollPush takes the first entry of its bone list as the root.
const std::vector<std::string> kAllBones = {"hip", "body", "head", "arm", "forearm", "hand", "leg", "foot"};

// The difference of two angles in degrees, in [-180, 180].
float AngleBetween(float a, float b) { return std::remainder(a - b, 360.0f); }

// Plain pointers to one figure's object and components, passed around by value. They are valid
// until the object is destroyed.
struct Body {
  GameObject* object = nullptr;
  engine::SkeletonAnimation* animation = nullptr;
  BoneRagdoll* ragdoll = nullptr;
  RaggedySpine* spine = nullptr;

  // Dereferences the lookup directly, so the name must be a bone of the figure.
  Bone& bone(const char* name) const { return *animation->skeleton()->FindBone(name); }
  // Null for a bone without a body, and again once the ragdoll has been removed; tests rely on
  // both.
  Rigidbody2D* rigidbody(const char* name) const { return ragdoll->GetRigidbody(name); }
};

class Ragdoll : public physics_test::PhysicsFixture {
 protected:
  // The figure at `at`, its ragdoll rooted at the hip over every bone, and the spine that
  // throws it (head "head", body "body").
  static Body MakeBody(Vector2 at = {0, 0}, bool flip = false) {
    Body b;
    b.object = GameObject::Create("enemy");
    b.object->transform().SetPosition(at);
    b.animation = b.object->AddComponent<engine::SkeletonAnimation>(Figure());
    b.animation->skeleton()->SetFlipX(flip);
    // Brings the world transforms up to date with the flip, so that a test can build the ragdoll
    // straight away without stepping a frame first.
    b.animation->skeleton()->UpdateWorldTransform();
    b.ragdoll = b.object->AddComponent<BoneRagdoll>();
    b.ragdoll->rootBoneName = "hip";
    b.ragdoll->ragdollBones = kAllBones;
    b.spine = b.object->AddComponent<RaggedySpine>();
    b.spine->ragdoll = b.ragdoll;
    b.spine->boneHeadName = "head";
    b.spine->boneBodyName = "body";
    return b;
  }

  // The launch runs inside this call up to its first wait, so the ragdoll already exists when
  // Throw returns, while the pushes come in the following frames. The named bone becomes the
  // ragdoll's single start bone.
  static engine::Coroutine Throw(const Body& b, const char* bone, Vector2 push) {
    return b.spine->StartCoroutine(b.spine->Launch({bone}, push));
  }
};

// ---- what Apply builds ---------------------------------------------------------------------

enum class Shape { None, Box, Circle, Polygon };

struct BuiltBone {
  const char* bone;
  float mass;  // 0: no body
  Shape shape;
};

// The polygon is looked for first, so an object that also had a box would still report Polygon. A
// test that cares about the extra box has to check for it separately.
Shape ShapeOf(const GameObject& object) {
  if (object.GetComponent<engine::PolygonCollider2D>() != nullptr) return Shape::Polygon;
  if (object.GetComponent<engine::BoxCollider2D>() != nullptr) return Shape::Box;
  if (object.GetComponent<engine::CircleCollider2D>() != nullptr) return Shape::Circle;
  return Shape::None;
}

// Mass is multiplied by 0.4 for each bone further from the start bone: body 50, arm 50 x 0.4 = 20,
// forearm 20 x 0.4 = 8. The hip lies above the start bone and takes the root mass instead.
TEST_F(Ragdoll, BodiesFollowTheChainWithMassFallingOffFromTheStartBone) {
  Body b = MakeBody();
  // The foot stays in the list on purpose: with the leg as a stop bone, its missing body shows
  // that the build does not go on below a stop bone.
  b.ragdoll->ragdollBones = {"hip", "body", "head", "arm", "forearm", "leg", "foot"};  // no hand
  b.ragdoll->stopBoneNames = {"leg"};
  b.ragdoll->startBoneNames = {"body"};
  b.ragdoll->colliderLayer = 5;
  b.ragdoll->Apply();
  ASSERT_TRUE(b.ragdoll->isActive());
  const BuiltBone table[] = {
      {"hip", 20.0f, Shape::Circle},    // the root: rootMass, length 0
      {"body", 50.0f, Shape::Box},      // the start bone: startMass
      {"head", 20.0f, Shape::Polygon},  // 50 x 0.4, its bounding box
      {"arm", 20.0f, Shape::Box},       // 50 x 0.4
      {"forearm", 8.0f, Shape::Box},    // 20 x 0.4
      {"hand", 0.0f, Shape::None},      // not a ragdoll bone
      {"leg", 0.0f, Shape::None},       // a stop bone
      {"foot", 0.0f, Shape::None},      // below a stop bone
  };
  const GameObject* holder = b.ragdoll->ragdollRoot();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name(), "RagdollRoot");
  std::vector<engine::Collider2D*> shapes;
  for (const BuiltBone& row : table) {
    SCOPED_TRACE(row.bone);
    Rigidbody2D* body = b.rigidbody(row.bone);
    if (row.mass == 0.0f) {
      EXPECT_EQ(body, nullptr);
      continue;
    }
    ASSERT_NE(body, nullptr);
    const GameObject& object = body->gameObject();
    EXPECT_EQ(object.name(), row.bone);
    EXPECT_EQ(object.layer(), 5);
    // The bodies are direct children of the holder, not nested like the bones, so no body is moved
    // by another one's transform.
    EXPECT_EQ(object.transform().parent(), &holder->transform());
    EXPECT_FLOAT_EQ(body->mass(), row.mass);
    EXPECT_EQ(ShapeOf(object), row.shape);
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_FALSE(body->sleepingAllowed());
    // A hinge ties a body to the one above it in the chain; the hip is the root and has nothing to
    // hang from.
    EXPECT_EQ(object.GetComponent<HingeJoint2D>() == nullptr, std::string(row.bone) == "hip");
    for (auto* c : object.GetComponents<engine::Collider2D>()) shapes.push_back(c);
  }
  EXPECT_EQ(b.ragdoll->rootBody(), b.rigidbody("hip"));
  ASSERT_EQ(b.ragdoll->startBodies().size(), 1u);
  EXPECT_EQ(b.ragdoll->startBodies()[0].Get(), b.rigidbody("body"));
  // Neighbouring shapes overlap at the joints, so collisions between the ragdoll's own parts have
  // to be off. Starting at i + 1 visits each pair once and never pairs a shape with itself.
  for (std::size_t i = 0; i < shapes.size(); ++i)
    for (std::size_t j = i + 1; j < shapes.size(); ++j)
      EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(*shapes[i], *shapes[j]))
          << shapes[i]->gameObject().name() << " and " << shapes[j]->gameObject().name();
}

// A bone with a length gets a box that starts at its joint: the forearm is 0.35 long, so the box
// is 0.35 x 0.2 and its centre is shifted by 0.175. A bone of length 0 gets a circle of half the
// thickness, here 0.1. The head's bounding box replaces the box and ignores the thickness.
TEST_F(Ragdoll, ShapesWithoutBoundingBoxesAreThicknessWide) {
  Body b = MakeBody();
  b.ragdoll->thickness = 0.2f;
  b.ragdoll->Apply();
  const auto* box = b.rigidbody("forearm")->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->size().x, 0.35f);
  EXPECT_FLOAT_EQ(box->size().y, 0.2f);
  EXPECT_FLOAT_EQ(box->offset().x, 0.175f);
  const auto* circle = b.rigidbody("hand")->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_FLOAT_EQ(circle->radius(), 0.1f);
  const auto* outline = b.rigidbody("head")->GetComponent<engine::PolygonCollider2D>();
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->points().size(), 4u);
  EXPECT_EQ(b.rigidbody("head")->GetComponent<engine::BoxCollider2D>(), nullptr);
}

// No start bone is named here, and it is the root that pinStartBone makes kinematic. Built at x =
// 2 with the hip 1 unit up, it must still be at (2, 1) after a second of gravity. The leg and the
// body have their joints on the hip's own position, so their distance to it shows how well the
// hinges hold.
TEST_F(Ragdoll, ThePinnedRootStaysWhereItWasBuilt) {
  Body b = MakeBody({2, 0});
  b.ragdoll->pinStartBone = true;
  b.ragdoll->Apply();
  Run(1.0f);
  Rigidbody2D* hip = b.rigidbody("hip");
  EXPECT_TRUE(hip->isKinematic());
  EXPECT_NEAR(hip->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(hip->position().y, 1.0f, 1e-4f);
  EXPECT_LT(Vector2::Distance(b.rigidbody("leg")->position(), hip->position()), 0.02f) << "the leg hangs from the hip";
  EXPECT_LT(Vector2::Distance(b.rigidbody("body")->position(), hip->position()), 0.02f);
}

// One faulty setup and what is left of the build: an unknown root prevents it altogether, while a
// start bone without a body is dropped and the others are kept.
struct Failure {
  const char* name;
  const char* root;
  std::vector<std::string> start;
  bool built;
  std::size_t startBodies;
  const char* logged;
};

class RagdollFailures : public Ragdoll, public ::testing::WithParamInterface<Failure> {};

TEST_P(RagdollFailures, AreLoggedAndSkipped) {
  const Failure& c = GetParam();
  // Has to exist before Apply runs, since the message is logged during the build.
  engine::LogCapture capture;
  Body b = MakeBody();
  b.ragdoll->rootBoneName = c.root;
  b.ragdoll->startBoneNames = c.start;
  b.ragdoll->Apply();
  EXPECT_EQ(b.ragdoll->isActive(), c.built);
  EXPECT_EQ(b.ragdoll->ragdollRoot() != nullptr, c.built);
  EXPECT_EQ(b.ragdoll->startBodies().size(), c.startBodies);
  EXPECT_TRUE(capture.Contains(c.logged));
}

// In the second case the root is the body, and the leg hangs from the hip outside that branch. It
// therefore gets no rigidbody although it is among the ragdoll bones, and the head is the one
// start body left.
INSTANTIATE_TEST_SUITE_P(
    Cases, RagdollFailures,
    ::testing::Values(Failure{"UnknownRoot", "tail", {"body"}, false, 0, "no root bone 'tail'"},
                      Failure{
                          "StartBoneWithoutBody", "body", {"leg", "head"}, true, 1, "start bone 'leg' has no body"}),
    physics_test::CaseName{});

// ---- hinge limits --------------------------------------------------------------------------

struct LimitCase {
  const char* name;
  bool flip;
  float armRaised;  // degrees added to the arm's pose before the build
  bool armFree;
  float centre;  // of the arm's limits, in the hinge's own angle (0 = the pose at build)
};

class RagdollLimits : public Ragdoll, public ::testing::WithParamInterface<LimitCase> {};

// Limits are measured from the setup pose, but a hinge reads 0 in the pose it was built in. An arm
// raised by 60 degrees has its rest angle at -60, so its limits are -80 to -40; on a flipped
// figure the turn is mirrored and they become 40 to 80. The neighbours were not turned and keep
// -20 to 20.
TEST_P(RagdollLimits, AreRotationLimitEitherSideOfTheRestAngle) {
  const LimitCase& c = GetParam();
  Body b = MakeBody({0, 0}, c.flip);
  b.bone("arm").pose.rotation += c.armRaised;
  // The pose was changed after MakeBody computed the world transforms, so they have to be computed
  // again before the build.
  b.animation->skeleton()->UpdateWorldTransform();
  if (c.armFree) b.ragdoll->notUseLimitBones = {"arm"};
  b.ragdoll->Apply();
  const HingeJoint2D* arm = b.rigidbody("arm")->GetComponent<HingeJoint2D>();
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->connectedBody(), b.rigidbody("body"));
  // A free arm still has its limits filled in, which is why the range checks below hold for that
  // case too; they are just not switched on.
  EXPECT_EQ(arm->useLimits(), !c.armFree);
  EXPECT_NEAR(arm->limits().min, c.centre - 20.0f, 1e-3f);
  EXPECT_NEAR(arm->limits().max, c.centre + 20.0f, 1e-3f);
  for (const char* neighbour : {"body", "head", "forearm"}) {
    SCOPED_TRACE(neighbour);
    const HingeJoint2D* hinge = b.rigidbody(neighbour)->GetComponent<HingeJoint2D>();
    ASSERT_NE(hinge, nullptr);
    EXPECT_TRUE(hinge->useLimits());
    EXPECT_NEAR(hinge->limits().min, -20.0f, 1e-3f);
    EXPECT_NEAR(hinge->limits().max, 20.0f, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RagdollLimits,
                         ::testing::Values(LimitCase{"AtRest", false, 0.0f, false, 0.0f},
                                           LimitCase{"ArmRaised", false, 60.0f, false, -60.0f},
                                           LimitCase{"ArmRaisedFlipped", true, 60.0f, false, 60.0f},
                                           LimitCase{"ArmFree", false, 0.0f, true, 0.0f}),
                         physics_test::CaseName{});

// Box2D lets a hinge overshoot its limit by up to 2 degrees before it pushes back.
constexpr float kLimitSlop = 2.5f;

struct SwingCase {
  const char* name;
  bool armFree;
  float armLowest;  // the arm's hinge must get below this (free) or stay above it (limited)
};

class RagdollSwing : public Ragdoll, public ::testing::WithParamInterface<SwingCase> {};

// The body is pinned with the arm held out sideways: gravity pulls the arm down.
TEST_P(RagdollSwing, AFreeBoneSwingsThroughAnyAngleItsNeighboursStayWithinTheLimit) {
  const SwingCase& c = GetParam();
  Body b = MakeBody();
  b.ragdoll->rootBoneName = "body";
  b.ragdoll->ragdollBones = {"body", "arm", "forearm"};
  b.ragdoll->pinStartBone = true;
  if (c.armFree) b.ragdoll->notUseLimitBones = {"arm"};
  b.ragdoll->Apply();
  const HingeJoint2D* arm = b.rigidbody("arm")->GetComponent<HingeJoint2D>();
  const HingeJoint2D* forearm = b.rigidbody("forearm")->GetComponent<HingeJoint2D>();
  ASSERT_TRUE(arm != nullptr && forearm != nullptr);
  float armLowest = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    // Keeps the lowest angle of the whole swing, because the arm may have bounced or swung back up
    // by the last frame.
    armLowest = std::min(armLowest, arm->jointAngle());
    ASSERT_GT(forearm->jointAngle(), -20.0f - kLimitSlop) << "frame " << frame;
    ASSERT_LT(forearm->jointAngle(), 20.0f + kLimitSlop) << "frame " << frame;
  }
  if (c.armFree) {
    EXPECT_LT(armLowest, c.armLowest);
  } else {
    EXPECT_GT(armLowest, c.armLowest);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RagdollSwing,
                         ::testing::Values(SwingCase{"Limited", false, -20.0f - kLimitSlop},
                                           SwingCase{"Free", true, -60.0f}),
                         physics_test::CaseName{});

// ---- the bones follow the bodies -----------------------------------------------------------

class RagdollFollow : public Ragdoll, public ::testing::WithParamInterface<bool> {};

// Compares bones and bodies twice: right after the build, where they must match almost exactly,
// and after half a second of falling, where the joints may have given a little.
TEST_P(RagdollFollow, TheBonesOfAFallingRagdollGoWhereItsBodiesGo) {
  const bool flip = GetParam();
  Body b = MakeBody({3, 2}, flip);
  // The push is in world directions, so a figure facing left is also thrown to the right, as the
  // hip check below expects in both cases.
  Throw(b, "body", {0.1f, 0.0f});
  for (const std::string& name : kAllBones) {
    SCOPED_TRACE("built " + name);
    const Bone& bone = b.bone(name.c_str());
    const Rigidbody2D* body = b.rigidbody(name.c_str());
    EXPECT_LT(Vector2::Distance(body->position(), b.animation->BoneWorldPosition(bone)), 1e-4f);
    EXPECT_NEAR(AngleBetween(body->rotation(), b.animation->BoneWorldRotation(bone)), 0.0f, 1e-3f);
    EXPECT_EQ(body->transform().localScale().y < 0.0f, flip) << "a flipped figure's bodies are mirrored";
  }
  // Both are copied before the simulation runs, because the bones move with the bodies from then
  // on.
  const Vector2 headStart = b.animation->BoneWorldPosition(b.bone("head"));
  const Vector2 hipStart = b.animation->BoneWorldPosition(b.bone("hip"));
  Run(0.5f);
  EXPECT_LT(b.animation->BoneWorldPosition(b.bone("head")).y, headStart.y - 0.5f) << "the figure fell";
  EXPECT_GT(b.animation->BoneWorldPosition(b.bone("hip")).x, hipStart.x + 0.3f) << "pushed to the right";
  for (const std::string& name : kAllBones) {
    SCOPED_TRACE("after the fall " + name);
    const Bone& bone = b.bone(name.c_str());
    const Rigidbody2D* body = b.rigidbody(name.c_str());
    EXPECT_LT(Vector2::Distance(body->position(), b.animation->BoneWorldPosition(bone)), 0.02f);
    // For the root just the position is compared after the fall, not the angle.
    if (name != "hip") {
      EXPECT_NEAR(AngleBetween(body->rotation(), b.animation->BoneWorldRotation(bone)), 0.0f, 0.5f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Facing, RagdollFollow, ::testing::Values(false, true),
                         [](const auto& facing) { return facing.param ? std::string("Left") : std::string("Right"); });

struct LayerCase {
  const char* name;
  bool ragdollMeetsGround;
};

class RagdollLayer : public Ragdoll, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(RagdollLayer, TheBodiesCollideAsTheirLayerDoes) {
  const LayerCase& c = GetParam();
  // A layer's number is its place in the list, so the Ragdoll layer is 1, the value given to
  // colliderLayer below. The ground keeps the Default layer.
  UseLayers(
      c.ragdollMeetsGround
          ? R"({"layers": ["Default", "Ragdoll"], "collide": {"Default": ["Default", "Ragdoll"], "Ragdoll": ["Default"]}})"
          : R"({"layers": ["Default", "Ragdoll"], "collide": {"Default": ["Default"], "Ragdoll": []}})");
  GameObject* ground = GameObject::Create("ground");
  ground->AddComponent<engine::EdgeCollider2D>(std::vector<Vector2>{{-10, 0}, {10, 0}});
  Body b = MakeBody({0, 0.5f});
  b.ragdoll->colliderLayer = 1;
  b.ragdoll->Apply();
  Run(2.0f);
  // The foot starts at y = 0.5. Two seconds of free fall cover about 19.6 units, so -5 is passed
  // easily when nothing stops the figure. The head starts at y = 2, and being below 1 means it has
  // toppled and is not still standing.
  const float lowest = std::min(b.rigidbody("foot")->position().y, b.rigidbody("hand")->position().y);
  if (c.ragdollMeetsGround) {
    EXPECT_GT(lowest, -0.1f) << "the body lies on the ground";
    EXPECT_LT(b.rigidbody("head")->position().y, 1.0f) << "and has fallen over";
  } else {
    EXPECT_LT(lowest, -5.0f) << "the body falls through";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RagdollLayer,
                         ::testing::Values(LayerCase{"Collides", true}, LayerCase{"PassesThrough", false}),
                         physics_test::CaseName{});

TEST_F(Ragdoll, IsBuiltOneFrameAfterStartWhenAskedTo) {
  for (bool applyOnStart : {false, true}) {
    SCOPED_TRACE(applyOnStart);
    Body b = MakeBody();
    b.ragdoll->applyOnStart = applyOnStart;
    Step();
    EXPECT_FALSE(b.ragdoll->isActive()) << "not in the frame it starts";
    Step();
    EXPECT_EQ(b.ragdoll->isActive(), applyOnStart);
    // Destruction takes effect within the next frame, hence the Step after it: the next round
    // starts without the old figure.
    GameObject::Destroy(b.object);
    Step();
  }
}

// ---- the throw -----------------------------------------------------------------------------

TEST_F(Ragdoll, TwoHitsInOneFrameThrowTheBodyOnce) {
  Body b = MakeBody();
  const engine::Coroutine first = Throw(b, "head", {2, 0});
  const GameObject* builtRoot = b.ragdoll->ragdollRoot();
  const engine::Coroutine second = Throw(b, "body", {0, 1});
  EXPECT_TRUE(b.spine->IsDie);
  EXPECT_TRUE(first.IsRunning());
  EXPECT_TRUE(second.IsDone());
  EXPECT_EQ(b.ragdoll->ragdollRoot(), builtRoot) << "not built a second time";
  ASSERT_EQ(b.ragdoll->startBoneNames, std::vector<std::string>{"head"});
  Step();
  EXPECT_FLOAT_EQ(b.rigidbody("head")->velocity().x, 100.0f);
  EXPECT_LT(std::abs(b.rigidbody("body")->velocity().y), 5.0f) << "the second hit pushed nothing";
}

// The flag is set before the first frame, and the object starts within that frame. Tests that need
// the flag to last across frames must step once before they throw.
TEST_F(Ragdoll, IsDieIsClearedWhenTheObjectStarts) {
  Body b = MakeBody();
  b.spine->IsDie = true;
  Step();
  EXPECT_FALSE(b.spine->IsDie);
}

struct PushCase {
  const char* name;
  const char* bone;
  std::vector<std::string> ragdollBones;  // the first is the root
  Vector2 push;                           // direction x factor
  bool alone;                             // the thrown body has no joints: gravity alone after the push
};

class RagdollPush : public Ragdoll, public ::testing::WithParamInterface<PushCase> {};

// Frame k + 1 must show 50 x push x cos(10k degrees). For a push of 2 that is 100, then 98.48,
// down to 17.36 in the ninth frame. The second frame is not 198.48, so a push replaces the
// velocity and does not add to it, and gravity and joints leave no trace while the pushes last.
TEST_P(RagdollPush, FadesOverNineFramesAsTheCosineOfTenDegreeSteps) {
  const PushCase& c = GetParam();
  Body b = MakeBody();
  b.ragdoll->rootBoneName = c.ragdollBones.front();
  b.ragdoll->ragdollBones = c.ragdollBones;
  const engine::Coroutine launch = Throw(b, c.bone, c.push);
  Rigidbody2D* thrown = b.rigidbody(c.bone);
  ASSERT_NE(thrown, nullptr);
  EXPECT_FLOAT_EQ(thrown->velocity().x, 0.0f) << "no push in the frame of the build";
  for (int k = 0; k < 9; ++k) {
    Step();
    const float factor = std::cos(static_cast<float>(10 * k) * std::numbers::pi_v<float> / 180.0f);
    SCOPED_TRACE("frame " + std::to_string(k + 1));
    EXPECT_NEAR(thrown->velocity().x, 50.0f * c.push.x * factor, 1e-3f);
    EXPECT_NEAR(thrown->velocity().y, 50.0f * c.push.y * factor, 1e-3f);
    if (k == 7) {
      // Together with the check after the loop this pins the end: still running after eight
      // pushes, and done in the same frame as the ninth.
      EXPECT_TRUE(launch.IsRunning()) << "one push to go";
    }
  }
  EXPECT_TRUE(launch.IsDone()) << "the ninth push was the last";
  // With joints the other bodies pull on the thrown one, so its later velocity has no simple
  // formula.
  if (!c.alone) return;
  const Vector2 before = thrown->velocity();
  const double fixedBefore = engine::Time::fixedTime();
  Steps(30);
  // Seconds of physics time, not a distance. Gravity is applied in fixed steps that need not line
  // up with frames, so the expected speed is worked out from the fixed clock: 0.5 s would add
  // 4.905 downwards, while the sideways speed stays as the last push left it.
  const float fallen = static_cast<float>(engine::Time::fixedTime() - fixedBefore);
  EXPECT_NEAR(thrown->velocity().x, before.x, 1e-3f);
  EXPECT_NEAR(thrown->velocity().y, before.y - 9.81f * fallen, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Throws, RagdollPush,
                         ::testing::Values(PushCase{"HeadShotAlone", "head", {"head"}, {2, 0}, true},
                                           PushCase{"HeadShotWholeFigure", "head", kAllBones, {2, 0}, false},
                                           PushCase{"BodyHit", "body", kAllBones, {0.6f, -0.8f}, false},
                                           PushCase{"HeroBody", "body", kAllBones, {0.12f, 0.16f}, false}),
                         physics_test::CaseName{});

// ---- the revive ----------------------------------------------------------------------------

struct RestoreCase {
  const char* name;
  float restoreDuration;
  float timeScale;
  int frames;  // frames of 1/60 s real time the blend takes
};

class RagdollRestore : public Ragdoll, public ::testing::WithParamInterface<RestoreCase> {
 protected:
  // The time scale is global. Resetting it in the destructor also covers a test that left early
  // through a failed ASSERT, so later tests run at normal speed.
  ~RagdollRestore() override { engine::Time::SetTimeScale(1.0f); }
};

TEST_P(RagdollRestore, BlendsBackForRestoreDurationOfGameTimeThenRemovesTheBodies) {
  const RestoreCase& c = GetParam();
  Body b = MakeBody();
  b.spine->restoreDuration = c.restoreDuration;
  // Lets the object start first, since starting clears IsDie; thrown before that, the flag would
  // be lost in the next frame and the checks during the blend would fail.
  Step();
  Throw(b, "head", {2, 0});
  Run(1.0f);
  // These handles can be asked whether their object is alive after it has been destroyed, which a
  // plain pointer could not.
  const engine::Ref<GameObject> root(b.ragdoll->ragdollRoot());
  const engine::Ref<Rigidbody2D> head(b.rigidbody("head"));
  // Set after the fall, so that the time scale stretches the blend alone.
  engine::Time::SetTimeScale(c.timeScale);
  int done = 0;
  b.spine->Reborn([&] { ++done; });
  float lastMix = b.ragdoll->mix;
  EXPECT_FLOAT_EQ(lastMix, 1.0f);
  for (int frame = 1; frame < c.frames; ++frame) {
    Step();
    ASSERT_EQ(done, 0) << "frame " << frame;
    ASSERT_TRUE(b.spine->IsDie);
    ASSERT_TRUE(root.Alive());
    // The mix must drop in every frame, even near the ends where the curve is flattest: the first
    // of 120 frames takes off only about 0.0002.
    ASSERT_LT(b.ragdoll->mix, lastMix);
    lastMix = b.ragdoll->mix;
    // Smooth-step: at a quarter of the way 1 - (3/16 - 2/64), at half way 0.5.
    if (frame * 4 == c.frames) {
      EXPECT_NEAR(b.ragdoll->mix, 0.84375f, 1e-3f);
    }
    if (frame * 2 == c.frames) {
      EXPECT_NEAR(b.ragdoll->mix, 0.5f, 1e-3f);
    }
  }
  // The frame numbered c.frames: the blend ends, the callback fires and the bodies are removed,
  // all within this one step.
  Step();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(b.spine->IsDie);
  EXPECT_FALSE(b.ragdoll->isActive());
  EXPECT_FLOAT_EQ(b.ragdoll->mix, 0.0f);
  EXPECT_EQ(b.rigidbody("head"), nullptr);
  for (const std::string& name : kAllBones) {
    SCOPED_TRACE(name);
    const Bone& bone = b.bone(name.c_str());
    EXPECT_FLOAT_EQ(bone.pose.rotation, bone.data().setup.rotation) << "back in the animated (here: setup) pose";
    EXPECT_FLOAT_EQ(bone.pose.x, bone.data().setup.x);
    EXPECT_FLOAT_EQ(bone.pose.y, bone.data().setup.y);
  }
  EXPECT_FALSE(root.Alive()) << "gone at the end of the frame";
  EXPECT_FALSE(head.Alive());
  // Gives a finished blend the chance to call back a second time, which it must not do.
  Steps(5);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Throw(b, "body", {1, 0}).IsRunning()) << "a revived body can be thrown again";
}

INSTANTIATE_TEST_SUITE_P(Cases, RagdollRestore,
                         ::testing::Values(RestoreCase{"OneSecond", 1.0f, 1.0f, 60},
                                           RestoreCase{"HalfSecond", 0.5f, 1.0f, 30},
                                           RestoreCase{"OneSecondAtHalfSpeed", 1.0f, 0.5f, 120}),
                         physics_test::CaseName{});

// With no ragdoll to build, the launch ends at once but still marks the figure as dead. Reborn has
// nothing to blend, so it clears the flag and calls back before it returns; a caller waiting for
// the callback is not left hanging.
TEST_F(Ragdoll, RebornWithoutARagdollStillCallsDone) {
  Body b = MakeBody();
  b.spine->ragdoll = nullptr;
  Step();
  EXPECT_TRUE(Throw(b, "head", {1, 0}).IsDone());
  EXPECT_TRUE(b.spine->IsDie);
  int done = 0;
  b.spine->Reborn([&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(b.spine->IsDie);
}

}  // namespace
