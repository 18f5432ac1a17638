/*
 * Builds Bézier paths from anchors, from level-file JSON and through an object's transform, and
 * compares their points, tangents and handles with values worked out by hand. An anchor may leave
 * out either handle; the path then places it, so several tests look at where such handles end up.
 * The JSON tests share `Read`, which parses a text, converts it under a coordinate limit and
 * gathers the faults of both steps in one list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/path/bezier_path.hpp"
#include "engine/platform/json_reader.hpp"
#include "support/engine_fixture.hpp"
#include "tests/engine/path/expect_near.hpp"

using engine::BezierPath;
using engine::Vector2;
using engine::Vector3;
using path_test::ExpectNear;

// The placed handles must sit at the thirds, (3, 1) and (6, 2), for the cubic to reduce to x = 9t,
// so that t = 0.25 gives (2.25, 0.75). Handles elsewhere on the line would still draw it straight,
// but at an uneven pace.
TEST(PathBezier, TwoBareAnchorsMakeAStraightSegmentRunAtAnEvenPace) {
  const BezierPath path = BezierPath::Through({{0, 0, 1}, {9, 3, 1}});
  ASSERT_EQ(path.segmentCount(), 1);
  for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) ExpectNear(path.PointOnSegment(0, t), {9 * t, 3 * t, 1});
}

TEST(PathBezier, AutomaticHandlesPassSmoothlyThroughInnerAnchors) {
  const BezierPath path = BezierPath::Through({{0, 0}, {4, 3}, {10, 0}, {12, 5}});
  for (int joint = 0; joint + 1 < path.segmentCount(); ++joint) {
    const Vector2 arriving = path.DerivativeOnSegment(joint, 1.0f);
    const Vector2 leaving = path.DerivativeOnSegment(joint + 1, 0.0f);
    // Opposite tangents have a zero cross product too, so the dot product below is needed to rule
    // out a curve that turns back at the joint.
    EXPECT_NEAR(Vector2::Cross(arriving.Normalized(), leaving.Normalized()), 0.0f, 1e-5f) << "joint " << joint;
    EXPECT_GT(Vector2::Dot(arriving, leaving), 0.0f) << "joint " << joint;
  }
  // A symmetric bump peaks with a level tangent.
  const BezierPath bump = BezierPath::Through({{0, 0}, {5, 5}, {10, 0}});
  EXPECT_NEAR(bump.DerivativeOnSegment(0, 1.0f).y, 0.0f, 1e-5f);
  // Rules out a zero tangent, which would also count as level.
  EXPECT_GT(bump.DerivativeOnSegment(0, 1.0f).x, 0.0f);
}

TEST(PathBezier, GivenHandlesAreKeptAndOnlyTheMissingOnesArePlaced) {
  // Handles are offsets from their anchor, in handle first: (-1, 0) at the anchor (6, 0) gives the
  // control point (5, 0).
  BezierPath path({{{0, 0}, std::nullopt, Vector2{0, 2}},
                   {{6, 0}, Vector2{-1, 0}, std::nullopt},
                   {{9, 3}, std::nullopt, std::nullopt}});
  const auto first = path.Segment(0);
  ExpectNear(first[1], {0, 2});
  ExpectNear(first[2], {5, 0});
  // The missing out handle of the middle anchor lines up with its given in handle.
  const auto second = path.Segment(1);
  EXPECT_NEAR(second[1].y, 0.0f, 1e-5f);
  EXPECT_GT(second[1].x, 6.0f);
  // Dropping the given handle lets the first anchor aim half way at its neighbour's in handle.
  ASSERT_TRUE(path.SetAnchor(0, {{0, 0}, std::nullopt, std::nullopt}));
  ExpectNear(path.Segment(0)[1], {2.5f, 0});
  // Index 3 is one past the last anchor; the call is refused and must not append one.
  EXPECT_FALSE(path.SetAnchor(3, {}));
  EXPECT_EQ(path.anchorCount(), 3);
}

// The path written in `text` (named "p.json"), every number within 100; its faults in `faults`.
std::optional<BezierPath> Read(const char* text, std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc = reader.Parse(text, "p.json");
  // Unparsable text and a rejected path both give nullopt, so only `faults` tells them apart.
  return doc ? BezierPath::FromJson(*doc, 100.0f) : std::nullopt;
}

TEST(PathBezier, ReadsLevelFileAnchorsWithOptionalHandles) {
  std::vector<std::string> faults;
  const auto path = Read(R"([[0, 0], [4, 1, 2], {"position": [8, 0], "in": [-1, 1]}])", faults);
  ASSERT_TRUE(path.has_value()) << faults.front();
  ASSERT_EQ(path->anchorCount(), 3);
  ExpectNear(path->anchors()[1].position, {4, 1, 2});
  ASSERT_TRUE(path->anchors()[2].handleIn.has_value());
  EXPECT_EQ(*path->anchors()[2].handleIn, (Vector2{-1, 1}));
  EXPECT_FALSE(path->anchors()[2].handleOut.has_value());
}

TEST(PathBezier, RejectsBadLevelFileAnchorsNamingTheFault) {
  struct Case {
    const char* json;
    const char* fault;  // after "p.json: "
  };
  // A bad x or y is reported on the whole point, a bad z on its own index, as in [1][2].
  const Case cases[] = {
      {R"({"points": []})", "(top level): a path must be an array of at least 2 anchors"},
      {R"([[0, 0]])", "(top level): a path must be an array of at least 2 anchors"},
      {R"([[0, 0], [1]])", "[1]: an array is not a position [x, y] or [x, y, z]"},
      {R"([[0, 0], [1, 2, 3, 4]])", "[1]: an array is not a position [x, y] or [x, y, z]"},
      {R"([[0, "a"], [1, 2]])", "[0]: an array is not a point [x, y]"},
      {R"([[0, 0], 5])", "[1]: must be a position [x, y] or an object with \"position\""},
      {R"([[0, 0], {"in": [1, 0]}])", "[1].position: missing"},
      {R"([[0, 0], {"position": [1, 0], "out": [1]}])", "[1].out: an array is not a point [x, y]"},
      {R"([[0, 0], {"position": [1, 0], "in": [1, 0, 0]}])", "[1].in: an array is not a point [x, y]"},
      {R"([{"position": [0, 0], "handle": [1, 0]}, [1, 0]])", "[0].handle: unknown field"},
      {R"([[0, 0], [1e9, 0]])", "[1]: x and y must be between -100 and 100, not [1000000000.0, 0]"},
      {R"([[0, 0], [1, 0, -1e308]])", "[1][2]: must be between -100 and 100, not -1e+308"},
      {R"([[0, 0], {"position": [1, 0], "out": [0, 101]}])",
       "[1].out: x and y must be between -100 and 100, not [0, 101]"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    EXPECT_FALSE(Read(c.json, faults).has_value()) << c.json;
    // Comparing whole lists also demands that each text yields exactly one fault.
    EXPECT_EQ(faults, std::vector<std::string>{std::string("p.json: ") + c.fault}) << c.json;
  }
}

class PathBezierPlacement : public testing_support::EngineFixture {};

// Moving the control points of a Bézier curve by an affine transform moves each curve point the
// same way, so the two sides must agree at any t. The handles have to move along with the anchors:
// placed afresh under the uneven scale (2, 0.5), they could bend the curve differently.
TEST_F(PathBezierPlacement, TransformedCurveIsTheCurveMovedByTheObject) {
  engine::GameObject* parent = engine::GameObject::Create("map");
  parent->transform().SetLocalPosition({3, -1, 2});
  parent->transform().SetLocalRotation(30.0f);
  engine::GameObject* holder = engine::GameObject::Create("path", &parent->transform());
  holder->transform().SetLocalScale({2, 0.5f, 1});
  const BezierPath local = BezierPath::Through({{0, 0}, {4, 3}, {10, 0, 1}});
  const BezierPath world = local.Transformed(holder->transform());
  for (int s = 0; s < local.segmentCount(); ++s)
    for (float t : {0.0f, 0.3f, 0.7f, 1.0f})
      ExpectNear(world.PointOnSegment(s, t), holder->transform().TransformPoint(local.PointOnSegment(s, t)));
}
