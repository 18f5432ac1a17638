/*
 * Measures curves turned into evenly spaced vertices and queries them by distance, by time (the
 * fraction of the length) and by closest point. Two shapes with known answers serve most tests: a
 * straight line of length 10, where distance equals x, and a quarter circle, where angles and
 * lengths follow from the radius. The end-of-path instruction decides what a query past either end
 * means. The later tests pin down the completion callback, which only a point-at-distance query
 * with Stop may call, and the path of zero length.
 */
#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/path/vertex_path.hpp"
#include "tests/engine/path/expect_near.hpp"

using engine::BezierPath;
using engine::EndOfPathInstruction;
using engine::Vector2;
using engine::Vector3;
using path_test::ExpectNear;
using engine::VertexPath;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Handle length that makes a cubic follow a quarter circle closely.
constexpr float kCircleHandle = 0.5523f;

// A quarter circle of radius r about the origin, from (r, 0) counter-clockwise to (0, r).
BezierPath QuarterCircle(float r) {
  // For r = 10 the control points are (10, 0), (10, 5.523), (5.523, 10) and (0, 10), so the curve
  // leaves upwards and arrives leftwards. The outer handles are left out because no segment lies
  // beyond them.
  return BezierPath({{{r, 0}, std::nullopt, Vector2{0, r * kCircleHandle}},
                     {{0, r}, Vector2{r * kCircleHandle, 0}, std::nullopt}});
}

VertexPath StraightTen() { return VertexPath(BezierPath::Through({{0, 0}, {10, 0}})); }

}  // namespace

TEST(PathVertex, LengthIsMeasuredAlongTheCurve) {
  struct Case {
    const char* name;
    BezierPath path;
    float length;
    float tolerance;
  };
  // Length counts x and y only: the last case would measure about 11.18 if its rise of 5 in z were
  // included. The quarter circle should come to 15.708.
  const Case cases[] = {
      {"straight", BezierPath::Through({{0, 0}, {6, 8}}), 10.0f, 1e-4f},
      {"straight through three anchors", BezierPath::Through({{0, 0}, {3, 0}, {10, 0}}), 10.0f, 1e-4f},
      {"quarter circle", QuarterCircle(10.0f), 10.0f * kPi / 2.0f, 0.01f},
      {"z ignored", BezierPath::Through({{0, 0, 0}, {10, 0, 5}}), 10.0f, 1e-4f},
  };
  for (const Case& c : cases) EXPECT_NEAR(VertexPath(c.path).length(), c.length, c.tolerance) << c.name;
}

TEST(PathVertex, VerticesAreEvenlySpacedAlongACurve) {
  const VertexPath path(QuarterCircle(10.0f), 0.25f);
  // The spacing asked for is only a target. About 15.71 / 0.25 = 62.8 steps would fit, so the real
  // spacing shifts slightly to make the number of steps whole.
  EXPECT_NEAR(path.spacing(), 0.25f, 0.01f);
  EXPECT_NEAR(path.spacing() * static_cast<float>(path.vertices().size() - 1), path.length(), 1e-3f);
  ExpectNear(path.vertices().front(), {10, 0});
  ExpectNear(path.vertices().back(), {0, 10});
  // Covers the last gap too, so a short remainder at the end of the path would fail.
  for (std::size_t i = 1; i < path.vertices().size(); ++i)
    EXPECT_NEAR(Vector3::Distance(path.vertices()[i - 1], path.vertices()[i]), path.spacing(), 1e-3f) << i;
}

TEST(PathVertex, PointAndRotationAtDistance) {
  const VertexPath diagonal(BezierPath::Through({{0, 0, 1}, {6, 8, 3}}));
  // Half of the length 10 gives half of each coordinate; z is interpolated although it adds
  // nothing to the length.
  ExpectNear(diagonal.GetPointAtDistance(5.0f), {3, 4, 2});
  EXPECT_NEAR(diagonal.GetRotationAtDistance(5.0f), std::atan2(8.0f, 6.0f) * 180.0f / kPi, 1e-3f);

  const VertexPath arc(QuarterCircle(10.0f), 0.05f);
  const float half = arc.length() / 2.0f;
  const float r45 = 10.0f * std::numbers::sqrt2_v<float> / 2.0f;
  ExpectNear(arc.GetPointAtDistance(half), {r45, r45}, 0.01f);
  // The tangent is at right angles to the radius, so the point at 45 degrees heads towards 45 + 90
  // = 135.
  EXPECT_NEAR(arc.GetRotationAtDistance(half), 135.0f, 0.1f);
  const Vector2 tangent = arc.GetDirectionAtDistance(half);
  EXPECT_NEAR(tangent.x, -std::numbers::sqrt2_v<float> / 2.0f, 1e-3f);
  EXPECT_NEAR(tangent.y, std::numbers::sqrt2_v<float> / 2.0f, 1e-3f);
  EXPECT_NEAR(arc.GetRotationAtTime(0.0f), 90.0f, 0.1f);
  EXPECT_NEAR(arc.GetRotationAtTime(1.0f), 180.0f, 0.1f);
  ExpectNear(arc.GetPointAtTime(0.5f), arc.GetPointAtDistance(half));
}

TEST(PathVertex, EndOfPathInstructionsPastEitherEnd) {
  struct Case {
    float distance;
    EndOfPathInstruction end;
    float x;
  };
  // On a length of 10, Loop takes the remainder (17 gives 7, -3 gives 7) and Reverse runs back and
  // forth with a period of 20 (34 leaves 14, which is 20 - 14 = 6 from the start). Exactly 10 with
  // Loop stays at the end, whereas 20 lands on the start.
  const Case cases[] = {
      {17, EndOfPathInstruction::Loop, 7},    {17, EndOfPathInstruction::Reverse, 3},
      {17, EndOfPathInstruction::Stop, 10},   {-3, EndOfPathInstruction::Loop, 7},
      {-3, EndOfPathInstruction::Reverse, 3}, {-3, EndOfPathInstruction::Stop, 0},
      {34, EndOfPathInstruction::Loop, 4},    {34, EndOfPathInstruction::Reverse, 6},
      {4, EndOfPathInstruction::Stop, 4},     {10, EndOfPathInstruction::Stop, 10},
      {10, EndOfPathInstruction::Loop, 10},   {20, EndOfPathInstruction::Loop, 0},
      {20, EndOfPathInstruction::Reverse, 0},
  };
  const VertexPath path = StraightTen();
  for (const Case& c : cases) {
    EXPECT_NEAR(path.GetPointAtDistance(c.distance, c.end).x, c.x, 1e-3f)
        << c.distance << " with " << static_cast<int>(c.end);
    // Time is distance over length, so 17 becomes 1.7 and must land on the same point.
    EXPECT_NEAR(path.GetPointAtTime(c.distance / 10.0f, c.end).x, c.x, 1e-3f)
        << "time " << c.distance / 10.0f << " with " << static_cast<int>(c.end);
  }
}

TEST(PathVertex, ClosestPointTimeAndDistance) {
  struct Case {
    Vector3 query;
    Vector3 closest;
    float time;
  };
  // Queries beyond an end are held to that end: (15, -2) gives (10, 0) at time 1, not a point on
  // the line's extension.
  const Case cases[] = {
      {{4, 3}, {4, 0}, 0.4f},
      {{15, -2}, {10, 0}, 1.0f},
      {{-5, 1}, {0, 0}, 0.0f},
      {{2.5f, 0}, {2.5f, 0}, 0.25f},
  };
  const VertexPath path = StraightTen();
  for (const Case& c : cases) {
    ExpectNear(path.GetClosestPointOnPath(c.query), c.closest);
    EXPECT_NEAR(path.GetClosestTimeOnPath(c.query), c.time, 1e-4f);
    EXPECT_NEAR(path.GetClosestDistanceAlongPath(c.query), c.time * 10.0f, 1e-3f);
  }

  const VertexPath arc(QuarterCircle(10.0f));
  const float r45 = 10.0f * std::numbers::sqrt2_v<float> / 2.0f;
  // The query lies on the diagonal through the circle's centre, so the nearest point is at 45
  // degrees, half way along.
  ExpectNear(arc.GetClosestPointOnPath({20, 20}), {r45, r45}, 0.02f);
  EXPECT_NEAR(arc.GetClosestTimeOnPath({20, 20}), 0.5f, 1e-3f);
  // The closest distance of a point on the path is the distance it was found at.
  for (float d : {0.0f, 1.3f, 7.77f, 12.0f, arc.length()}) {
    // A search that looked only at vertices could miss by part of a spacing; to return d this
    // closely it has to measure between them.
    const Vector3 p = arc.GetPointAtDistance(d, EndOfPathInstruction::Stop);
    EXPECT_NEAR(arc.GetClosestDistanceAlongPath(p), d, 1e-3f) << d;
  }
}

TEST(PathVertex, StopReportsCompletionOnEveryPointAtDistanceQueryReachingTheEnd) {
  VertexPath path = StraightTen();
  int completions = 0;
  path.SetCompletionCallback([&completions] { ++completions; });
  ExpectNear(path.GetPointAtDistance(9.99f, EndOfPathInstruction::Stop), {9.99f, 0});
  EXPECT_EQ(completions, 0);
  // Reaching the end exactly already counts, while 9.99 did not.
  ExpectNear(path.GetPointAtDistance(10.0f, EndOfPathInstruction::Stop), {10, 0});
  EXPECT_EQ(completions, 1);
  ExpectNear(path.GetPointAtDistance(10.5f, EndOfPathInstruction::Stop), {10, 0});
  ExpectNear(path.GetPointAtDistance(40.0f, EndOfPathInstruction::Stop), {10, 0});
  // Neither a repeated nor a smaller distance is held back: the path keeps no memory of having
  // completed.
  ExpectNear(path.GetPointAtDistance(10.5f, EndOfPathInstruction::Stop), {10, 0});
  EXPECT_EQ(completions, 4);
}

TEST(PathVertex, NoOtherQueryReportsCompletion) {
  const Vector3 beyond{30, 0};
  // Each query aims past the end of the ten-long path: time 2.5 stands for distance 25, and (30,
  // 0) is closest to the end point.
  const std::pair<const char*, std::function<void(const VertexPath&)>> queries[] = {
      {"distance with Loop", [](const VertexPath& p) { p.GetPointAtDistance(25, EndOfPathInstruction::Loop); }},
      {"distance with Reverse", [](const VertexPath& p) { p.GetPointAtDistance(25, EndOfPathInstruction::Reverse); }},
      {"time with Stop", [](const VertexPath& p) { p.GetPointAtTime(2.5f, EndOfPathInstruction::Stop); }},
      {"direction at distance", [](const VertexPath& p) { p.GetDirectionAtDistance(25, EndOfPathInstruction::Stop); }},
      {"rotation at distance", [](const VertexPath& p) { p.GetRotationAtDistance(25, EndOfPathInstruction::Stop); }},
      {"direction at time", [](const VertexPath& p) { p.GetDirectionAtTime(2.5f, EndOfPathInstruction::Stop); }},
      {"rotation at time", [](const VertexPath& p) { p.GetRotationAtTime(2.5f, EndOfPathInstruction::Stop); }},
      {"closest point", [&beyond](const VertexPath& p) { p.GetClosestPointOnPath(beyond); }},
      {"closest time", [&beyond](const VertexPath& p) { p.GetClosestTimeOnPath(beyond); }},
      {"closest distance", [&beyond](const VertexPath& p) { p.GetClosestDistanceAlongPath(beyond); }},
  };
  VertexPath path = StraightTen();
  int completions = 0;
  path.SetCompletionCallback([&completions] { ++completions; });
  for (const auto& [name, query] : queries) {
    query(path);
    // The count is not reset between queries, so the first name reported is the one that called
    // back.
    EXPECT_EQ(completions, 0) << name;
  }
}

TEST(PathVertex, ACompletionCallbackReplacesTheLastOne) {
  VertexPath path = StraightTen();
  std::vector<std::string> calls;
  path.SetCompletionCallback([&calls] { calls.push_back("first"); });
  path.SetCompletionCallback([&calls] { calls.push_back("second"); });
  path.GetPointAtDistance(11, EndOfPathInstruction::Stop);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

  // A callback may hand over to another one while it runs, and still use its own captures.
  const std::string note = "handed over";
  // `note` is read after the running callback has been replaced, so the path must keep the
  // callable alive until it returns; otherwise its captures would be gone by the next line.
  path.SetCompletionCallback([&calls, &path, note] {
    path.SetCompletionCallback([&calls] { calls.push_back("taken over"); });
    calls.push_back(note);
  });
  // The first query runs the callback that hands over, the second runs the one it installed.
  path.GetPointAtDistance(11, EndOfPathInstruction::Stop);
  path.GetPointAtDistance(11, EndOfPathInstruction::Stop);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "handed over", "taken over"}));

  // An empty function clears the callback, and later queries past the end must cope with having
  // none.
  path.SetCompletionCallback({});
  EXPECT_FALSE(path.hasCompletionCallback());
  path.GetPointAtDistance(11, EndOfPathInstruction::Stop);
  EXPECT_EQ(calls.size(), 3u);
}

TEST(PathVertex, APathOfOnePointAnswersEveryQueryWithThatPoint) {
  // Both anchors coincide, so the length is zero and there is no tangent or time fraction to
  // compute; fixed answers stand in, direction (1, 0) and time 0.
  VertexPath path(BezierPath::Through({{2, 3, 1}, {2, 3, 1}}));
  int completions = 0;
  path.SetCompletionCallback([&completions] { ++completions; });
  EXPECT_EQ(path.length(), 0.0f);
  for (float d : {-1.0f, 0.0f, 5.0f}) {
    ExpectNear(path.GetPointAtDistance(d, EndOfPathInstruction::Loop), {2, 3, 1});
    EXPECT_EQ(path.GetDirectionAtDistance(d), (Vector2{1, 0}));
  }
  ExpectNear(path.GetClosestPointOnPath({9, 9}), {2, 3, 1});
  EXPECT_EQ(path.GetClosestTimeOnPath({9, 9}), 0.0f);
  // Distance 0 equals the length here, yet it does not complete; on a path with length, reaching
  // the end exactly does. Only going past the point counts.
  path.GetPointAtDistance(0.0f, EndOfPathInstruction::Stop);
  EXPECT_EQ(completions, 0);
  path.GetPointAtDistance(0.1f, EndOfPathInstruction::Stop);
  EXPECT_EQ(completions, 1);
}
