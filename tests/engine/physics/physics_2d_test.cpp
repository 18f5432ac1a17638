/*
 * Casts rays at colliders and compares what they meet with positions worked out by hand. One
 * parameterised suite lines up three boxes, lets each case change them and compares the list,
 * list-filling and single-hit forms of the cast with one another. A second suite aims at single
 * shapes placed through scaled, turned or mirrored transforms. Many cases change the scene and
 * cast without stepping, so a cast has to see the present state of objects rather than that of the
 * last step.
 */
#include "engine/physics/physics_2d.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/circle_collider_2d.hpp"
#include "engine/physics/edge_collider_2d.hpp"
#include "engine/physics/polygon_collider_2d.hpp"
#include "physics_fixture.hpp"

using engine::BoxCollider2D;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics2D;
using engine::RaycastHit2D;
using engine::Vector2;

namespace {

// One expected hit, in the order the ray should meet it; the distance runs from the ray's origin.
struct Seen {
  std::string name;
  float distance;
};

struct RayCase {
  const char* name;
  // Changes the row of boxes "near" (x 2), "mid" (x 5) and "far" (x 8) before the cast.
  std::function<void(GameObject& near, GameObject& mid, GameObject& far)> arrange;
  Vector2 origin;
  Vector2 direction;
  float distance;
  LayerMask mask;
  std::vector<Seen> expected;
};

class PhysicsRaycastRow : public physics_test::PhysicsFixture, public ::testing::WithParamInterface<RayCase> {};

// The arrangement for cases that cast at the row as it was built.
void Leave(GameObject&, GameObject&, GameObject&) {}

constexpr float kAll = Physics2D::kInfinity;
const LayerMask kEverything = LayerMask::Everything();

}  // namespace

TEST_P(PhysicsRaycastRow, RaycastAllListsTheMetCollidersNearestFirstAndRaycastGivesTheFirst) {
  const RayCase& c = GetParam();
  // Made out of order, so that creation order cannot pass for distance order.
  auto* far = Make<BoxCollider2D>("far", {8, 0}, std::nullopt);
  auto* near = Make<BoxCollider2D>("near", {2, 0}, std::nullopt);
  auto* mid = Make<BoxCollider2D>("mid", {5, 0}, std::nullopt);
  // Steps before the case makes its changes and not after, so the cast itself must pick up
  // anything moved, added or disabled since.
  Step();
  c.arrange(near->gameObject(), mid->gameObject(), far->gameObject());

  const std::vector<RaycastHit2D> all = Physics2D::RaycastAll(c.origin, c.direction, c.distance, c.mask);
  std::vector<std::string> names;
  for (const RaycastHit2D& h : all) names.push_back(h.collider->gameObject().name());
  std::vector<std::string> expectedNames;
  for (const Seen& s : c.expected) expectedNames.push_back(s.name);
  // Stops the test on a mismatch, since the loops below index `c.expected` and `names` by the hits
  // found.
  ASSERT_EQ(names, expectedNames);
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_NEAR(all[i].distance, c.expected[i].distance, 1e-3f) << names[i];

  // The filling form replaces whatever the caller's list held with the same hits.
  std::vector<RaycastHit2D> filled(3, RaycastHit2D{far, {9, 9}, {0, 1}, 99.0f, 1.0f});
  Physics2D::RaycastAll(c.origin, c.direction, c.distance, c.mask, filled);
  ASSERT_EQ(filled.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(filled[i].collider, all[i].collider) << names[i];
    EXPECT_EQ(filled[i].point, all[i].point) << names[i];
    EXPECT_EQ(filled[i].distance, all[i].distance) << names[i];
  }

  const std::optional<RaycastHit2D> first = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
  // A cast that meets nothing gives an empty optional, not a hit with a null collider.
  ASSERT_EQ(first.has_value(), !c.expected.empty());
  if (first) {
    EXPECT_EQ(first->collider, all.front().collider);
    EXPECT_NEAR(first->distance, all.front().distance, 1e-4f);
  }
}

// The boxes are 1 wide, so from x = 0 the one at 2 is met at 1.5. A direction of (7, 0) gives the
// same distances as (1, 0): only its heading counts. With a limit of 5 the hit at 4.5 stays and
// the one at 7.5 drops out. Starting at 2.2, inside "near", gives distance 0 there and 4.5 - 2.2 =
// 2.3 for "mid". A zero direction hits nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRaycastRow,
    ::testing::Values(
        RayCase{"AlongTheRow", Leave, {0, 0}, {1, 0}, kAll, kEverything, {{"near", 1.5f}, {"mid", 4.5f}, {"far", 7.5f}}},
        RayCase{"LongDirectionVector", Leave, {0, 0}, {7, 0}, kAll, kEverything,
                {{"near", 1.5f}, {"mid", 4.5f}, {"far", 7.5f}}},
        RayCase{"Backwards", Leave, {10, 0}, {-1, 0}, kAll, kEverything, {{"far", 1.5f}, {"mid", 4.5f}, {"near", 7.5f}}},
        RayCase{"CutByDistance", Leave, {0, 0}, {1, 0}, 5.0f, kEverything, {{"near", 1.5f}, {"mid", 4.5f}}},
        RayCase{"MaskSkipsALayer", [](GameObject&, GameObject& m, GameObject&) { m.SetLayer(3); }, {0, 0}, {1, 0}, kAll,
                LayerMask(~(1u << 3)), {{"near", 1.5f}, {"far", 7.5f}}},
        RayCase{"MaskPicksALayer", [](GameObject&, GameObject& m, GameObject&) { m.SetLayer(3); }, {0, 0}, {1, 0}, kAll,
                LayerMask(1u << 3), {{"mid", 4.5f}}},
        RayCase{"TriggersCount",
                [](GameObject& n, GameObject&, GameObject&) { n.GetComponent<BoxCollider2D>()->SetIsTrigger(true); },
                {0, 0}, {1, 0}, kAll, kEverything, {{"near", 1.5f}, {"mid", 4.5f}, {"far", 7.5f}}},
        RayCase{"StartsInsideAShape", Leave, {2.2f, 0}, {1, 0}, kAll, kEverything,
                {{"near", 0.0f}, {"mid", 2.3f}, {"far", 5.3f}}},
        RayCase{"StartsInsideAShapeOfAnotherLayer", [](GameObject& n, GameObject&, GameObject&) { n.SetLayer(3); },
                {2.2f, 0}, {1, 0}, kAll, LayerMask(~(1u << 3)), {{"mid", 2.3f}, {"far", 5.3f}}},
        RayCase{"DisabledColliderIsSkipped",
                [](GameObject&, GameObject& m, GameObject&) { m.GetComponent<BoxCollider2D>()->SetEnabled(false); },
                {0, 0}, {1, 0}, kAll, kEverything, {{"near", 1.5f}, {"far", 7.5f}}},
        RayCase{"BodyThatIsNotSimulatedIsSkipped",
                [](GameObject&, GameObject& m, GameObject&) {
                  // The collider itself stays enabled; only its body is taken out of the
                  // simulation, which has to hide it as well.
                  m.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic)->SetSimulated(false);
                },
                {0, 0}, {1, 0}, kAll, kEverything, {{"near", 1.5f}, {"far", 7.5f}}},
        RayCase{"MovedThisFrameWithoutAStep",
                [](GameObject&, GameObject& m, GameObject&) { m.transform().SetPosition({3, 0}); }, {0, 0}, {1, 0}, kAll,
                kEverything, {{"near", 1.5f}, {"mid", 2.5f}, {"far", 7.5f}}},
        RayCase{"MadeThisFrame",
                [](GameObject&, GameObject&, GameObject&) {
                  GameObject* extra = GameObject::Create("extra");
                  extra->transform().SetPosition({-2, 0});
                  // The circle's left side is at -2.5, so from x = -5 it is met at 2.5, ahead of
                  // "near" at 6.5, although it was created last.
                  extra->AddComponent<engine::CircleCollider2D>(0.5f);
                },
                {-5, 0}, {1, 0}, kAll, kEverything, {{"extra", 2.5f}, {"near", 6.5f}, {"mid", 9.5f}, {"far", 12.5f}}},
        RayCase{"PassesBeside", Leave, {0, 3}, {1, 0}, kAll, kEverything, {}},
        RayCase{"ZeroDirection", Leave, {0, 0}, {0, 0}, kAll, kEverything, {}}),
    physics_test::CaseName{});

class PhysicsRaycast : public physics_test::PhysicsFixture {};

TEST_F(PhysicsRaycast, HitsCarryPointNormalAndFraction) {
  // The box spans x 3 to 5, so its left face is 3 from the ray's origin; over a cast of length 10
  // that is the fraction 0.3.
  Make<BoxCollider2D>("box", {4, 0}, std::nullopt, Vector2{2, 2});
  const auto hit = Physics2D::Raycast({0, 0.5f}, {1, 0}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 3.0f, 1e-4f);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit->distance, 3.0f, 1e-4f);
  EXPECT_NEAR(hit->fraction, 0.3f, 1e-5f);

  // Starting inside a shape there is no surface to report: the hit is the origin itself at
  // distance 0, and the normal is the reversed direction at unit length, (0, 2) giving (0, -1).
  const auto inside = Physics2D::Raycast({4, 0}, {0, 2}, 10.0f);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->point, (Vector2{4, 0}));
  EXPECT_EQ(inside->normal, (Vector2{0, -1})) << "against the ray";
  EXPECT_EQ(inside->distance, 0.0f);
}

namespace {

// A shape placed through its transform, met by a ray; checks where.
struct ShapeCase {
  const char* name;
  std::function<void(GameObject& root)> build;
  Vector2 origin;
  Vector2 direction;
  Vector2 point;
  Vector2 normal;
};

class PhysicsRaycastShapes : public physics_test::PhysicsFixture, public ::testing::WithParamInterface<ShapeCase> {};

}  // namespace

TEST_P(PhysicsRaycastShapes, ShapesFollowTheirTransforms) {
  const ShapeCase& c = GetParam();
  GameObject* root = GameObject::Create("root");
  c.build(*root);
  // No step comes between building the shape and casting, so the transforms must already be
  // applied to it.
  const auto hit = Physics2D::Raycast(c.origin, c.direction);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, c.point.x, 2e-3f);
  EXPECT_NEAR(hit->point.y, c.point.y, 2e-3f);
  EXPECT_NEAR(hit->normal.x, c.normal.x, 2e-3f);
  EXPECT_NEAR(hit->normal.y, c.normal.y, 2e-3f);
}

// The turned unit box has its left corner at -0.7071; at y = 0.2 its slanted side lies 0.2 further
// in, at -0.5071, with a diagonal normal. An edge can be met from either side, and its normal
// faces the side the ray came from.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsRaycastShapes,
    ::testing::Values(
        ShapeCase{"ScaledCircle",
                  [](GameObject& r) {
                    // A circle stays round under uneven scale and takes the larger factor here:
                    // radius 1 becomes 2, so the ray meets it at x = -2.
                    r.transform().SetLocalScale({2, 1, 1});
                    r.AddComponent<engine::CircleCollider2D>(1.0f);
                  },
                  {-5, 0}, {1, 0}, {-2, 0}, {-1, 0}},
        ShapeCase{"RotatedBox",
                  [](GameObject& r) {
                    r.transform().SetRotation(45.0f);
                    r.AddComponent<BoxCollider2D>();
                  },
                  {-5, 0.2f}, {1, 0}, {-0.50711f, 0.2f}, {-0.70711f, 0.70711f}},
        ShapeCase{"EdgeWithOffset",
                  [](GameObject& r) {
                    r.AddComponent<engine::EdgeCollider2D>(std::vector<Vector2>{{0, -1}, {0, 1}})->SetOffset({1, 0});
                  },
                  {-5, 0.5f}, {1, 0}, {1, 0.5f}, {-1, 0}},
        ShapeCase{"EdgeFromBehind",
                  [](GameObject& r) { r.AddComponent<engine::EdgeCollider2D>(std::vector<Vector2>{{0, -1}, {0, 1}}); },
                  {5, 0}, {-1, 0}, {0, 0}, {1, 0}},
        ShapeCase{"IntoTheNotchOfAnL",
                  [](GameObject& r) {
                    // The notch has to stay open: at y = 1.5 the ray passes over the lower arm and
                    // meets the upright at x = 1. A convex hull around the same points would stop
                    // it at x = 1.5.
                    r.AddComponent<engine::PolygonCollider2D>(
                        std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
                  },
                  {5, 1.5f}, {-1, 0}, {1, 1.5f}, {1, 0}},
        ShapeCase{"ChildOfAScaledTurnedParent",
                  [](GameObject& r) {
                    // The parent's scale and turn take the child's (1, 0) to (2, 0) and then to
                    // (0, 2), and double its box, whose left side is then at x = -1.
                    r.transform().SetLocalScale({2, 2, 1});
                    r.transform().SetRotation(90.0f);
                    GameObject* child = GameObject::Create("child", &r.transform());
                    child->transform().SetLocalPosition({1, 0});
                    child->AddComponent<BoxCollider2D>();
                  },
                  {-5, 2}, {1, 0}, {-1, 2}, {-1, 0}},
        ShapeCase{"ChildOfAMirroredParent",
                  [](GameObject& r) {
                    // Mirroring puts the child at x = -1 and reverses the order of its corners;
                    // the normal must still point outwards.
                    r.transform().SetLocalScale({-1, 1, 1});
                    GameObject* child = GameObject::Create("child", &r.transform());
                    child->transform().SetLocalPosition({1, 0});
                    child->AddComponent<BoxCollider2D>();
                  },
                  {-5, 0}, {1, 0}, {-1.5f, 0}, {-1, 0}}),
    physics_test::CaseName{});

TEST_F(PhysicsRaycast, AResizedShapeIsMetAtItsNewSize) {
  auto* box = Make<BoxCollider2D>("box", {0, 0}, std::nullopt);
  // Lets the world take in the box at its old size first, so that the later cast would meet x =
  // -0.5 if the resize were missed.
  Step();
  box->SetSize({4, 1});
  const auto hit = Physics2D::Raycast({-5, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, -2.0f, 1e-4f);
}
