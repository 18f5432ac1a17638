/*
 * Checks the triangles a LineRenderer submits for its points: the core stroke, the glow under it
 * and the markers over it. Most tests build a line with MakeLine, take its vertices through
 * Submitted and measure them with CoveredArea and HalfHeight. They rely on the order within the
 * block, which is outer glow, inner glow, core, then markers. The last test goes through whole
 * engine frames instead, to see when the component draws at all.
 */
#include "engine/render/line_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/platform/log_capture.hpp"
#include "engine/render/null_render_backend.hpp"
#include "support/engine_fixture.hpp"

namespace engine {
namespace {

// Adds up the triangles' areas, whatever their winding. Overlaps count twice and gaps not at all,
// so a sum equal to length times width speaks for a clean strip.
float CoveredArea(std::span<const Vertex> v) {
  float sum = 0.0f;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3)
    sum += 0.5f * std::abs(Vector2::Cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position));
  return sum;
}

// Largest distance of any vertex from the x axis.
float HalfHeight(std::span<const Vertex> v) {
  // This equals half the stroke's width only for lines that lie along the x axis, as in the tests
  // that use it.
  float most = 0.0f;
  for (const Vertex& x : v) most = std::max(most, std::abs(x.position.y));
  return most;
}

// The vertices of the one triangle block a line submitted.
std::vector<Vertex> Submitted(LineRenderer& line) {
  DrawList list;
  line.Submit(list);
  // A line with nothing to draw submits no item at all, which the callers see as an empty vector.
  if (list.items().empty()) return {};
  EXPECT_EQ(list.items().size(), 1u);
  const DrawItem& item = list.items().front();
  EXPECT_EQ(item.space, DrawSpace::World);
  // The item holds a start index and a count into the list's vertices; they are copied out because
  // the list dies on return.
  return {list.vertices().begin() + item.first, list.vertices().begin() + item.first + item.count};
}

class LineRendererTest : public testing_support::EngineFixture {
 protected:
  // The count has to be set before the points, since SetPosition ignores an index outside it.
  LineRenderer& MakeLine(std::initializer_list<Vector2> points) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(static_cast<int>(points.size()));
    int i = 0;
    for (Vector2 p : points) line->SetPosition(i++, p);
    return *line;
  }
};

TEST_F(LineRendererTest, PointsAreSetByIndexAndOutOfRangeIndicesChangeNothing) {
  LineRenderer& line = MakeLine({{1, 2}, {3, 4}, {5, 6}});
  LogCapture capture;
  line.SetPosition(3, {9, 9});
  line.SetPosition(-1, {9, 9});
  EXPECT_TRUE(capture.Contains(spdlog::level::debug, "no point 3"));
  // The last valid point shows that neither bad index was clamped or wrapped onto it; reading a
  // bad index gives a zero vector.
  EXPECT_EQ(line.GetPosition(2), (Vector2{5, 6}));
  EXPECT_EQ(line.GetPosition(3), (Vector2{}));
  EXPECT_EQ(line.GetPosition(-1), (Vector2{}));

  line.SetPositionCount(2);
  EXPECT_EQ(line.positionCount(), 2);
  EXPECT_EQ(line.GetPosition(1), (Vector2{3, 4})) << "shrinking keeps the first points";
  line.SetPositionCount(3);
  EXPECT_EQ(line.GetPosition(2), (Vector2{})) << "a point that comes back is new";
  // A negative count is taken as 0.
  line.SetPositionCount(-2);
  EXPECT_EQ(line.positionCount(), 0);
  EXPECT_TRUE(Submitted(line).empty());
}

TEST_F(LineRendererTest, CoreFadesFromStartColourToEndColourAlongTheLine) {
  LineRenderer& line = MakeLine({{0, 0}, {2, 0}, {4, 0}});
  const Color start{1, 1, 1, 1};
  const Color end{1, 0.5f, 0, 0};
  line.SetStroke({0.2f, 0.2f, start, end});
  const std::vector<Vertex> v = Submitted(line);
  ASSERT_FALSE(v.empty());
  // The middle point splits the line into two segments, yet the area is that of one 4 by 0.2
  // strip, so the joint adds no overlap and no gap.
  EXPECT_NEAR(CoveredArea(v), 4.0f * 0.2f, 1e-4f);
  EXPECT_NEAR(HalfHeight(v), 0.1f, 1e-5f);
  for (const Vertex& x : v) {
    // The colour follows the distance along the whole line and does not start again at each
    // segment: at x = 2 alpha and blue are both 0.5.
    const Color expected = Color::Lerp(start, end, x.position.x / 4.0f);
    EXPECT_NEAR(x.color.a, expected.a, 1e-4f) << "at x " << x.position.x;
    EXPECT_NEAR(x.color.b, expected.b, 1e-4f) << "at x " << x.position.x;
  }
}

// Points that make no line. name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct DegenerateCase {
  const char* name;
  std::vector<Vector2> points;
};

class LineRendererDegenerate : public LineRendererTest, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(LineRendererDegenerate, DrawsNothingWithoutTwoDistinctPoints) {
  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  line->SetPositionCount(static_cast<int>(GetParam().points.size()));
  for (std::size_t i = 0; i < GetParam().points.size(); ++i) line->SetPosition(static_cast<int>(i), GetParam().points[i]);
  // A glow is set too, so the test fails if the glow is drawn where the core is left out.
  line->SetGlow(StrokeStyle::Solid(0.5f, Color::White()));
  EXPECT_TRUE(Submitted(*line).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LineRendererDegenerate,
                         ::testing::Values(DegenerateCase{"NoPoints", {}}, DegenerateCase{"OnePoint", {{1, 1}}},
                                           DegenerateCase{"ZeroLength", {{1, 1}, {1, 1}}},
                                           DegenerateCase{"ThreeAtOnePlace", {{2, 3}, {2, 3}, {2, 3}}}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(LineRendererTest, GlowIsAWiderSofterBandDrawnUnderTheCore) {
  LineRenderer& line = MakeLine({{0, 0}, {4, 0}});
  line.SetStroke(StrokeStyle::Solid(0.1f, Color::White()));
  const Color glowColor = Color::FromHex(0x45D3E8, 0.6f);
  line.SetGlow(StrokeStyle::Solid(0.6f, glowColor));
  const std::vector<Vertex> v = Submitted(line);
  ASSERT_EQ(v.size(), 18u) << "outer glow, inner glow and core: one quad each";
  // A quad is two triangles, so each band is 6 vertices, and later bands cover earlier ones. The
  // outer band has the glow's full width of 0.6 and half its alpha, 0.3; the inner one has half
  // the width and the full 0.6.
  const std::span<const Vertex> outer(v.data(), 6);
  const std::span<const Vertex> inner(v.data() + 6, 6);
  const std::span<const Vertex> core(v.data() + 12, 6);
  EXPECT_NEAR(HalfHeight(outer), 0.3f, 1e-5f);
  EXPECT_NEAR(HalfHeight(inner), 0.15f, 1e-5f);
  EXPECT_NEAR(HalfHeight(core), 0.05f, 1e-5f) << "the core comes last, on top";
  EXPECT_NEAR(outer.front().color.a, 0.3f, 1e-5f) << "the glow's edge is fainter than its middle";
  EXPECT_NEAR(inner.front().color.a, 0.6f, 1e-5f);
  EXPECT_EQ(core.front().color, Color::White());
}

TEST_F(LineRendererTest, MarkersSitOnTheirPointsOverTheLineAndSkipMissingPoints) {
  LineRenderer& line = MakeLine({{0, 0}, {2, 1}, {4, 0}});
  line.SetStroke(StrokeStyle::Solid(0.05f, Color::White()));
  // The count without markers tells where the markers' vertices begin further down.
  const std::size_t lineOnly = Submitted(line).size();
  const Color cyan = Color::FromHex(0x45D3E8);
  line.markers().push_back({1, 0.2f, cyan, LineMarker::Shape::Diamond});
  line.markers().push_back({3, 0.2f, cyan, LineMarker::Shape::Diamond});  // the line has no point 3
  const std::vector<Vertex> v = Submitted(line);
  ASSERT_EQ(v.size(), lineOnly + 6) << "one diamond of two triangles, after the line";
  const std::span<const Vertex> diamond(v.data() + lineOnly, 6);
  float minX = 99, maxX = -99, minY = 99, maxY = -99;
  for (const Vertex& x : diamond) {
    EXPECT_EQ(x.color, cyan);
    minX = std::min(minX, x.position.x);
    maxX = std::max(maxX, x.position.x);
    minY = std::min(minY, x.position.y);
    maxY = std::max(maxY, x.position.y);
  }
  // The marker's size is the diamond's full diagonal: 0.2 around point 1 at (2,1) spans 1.9 to 2.1
  // and 0.9 to 1.1. Its area is half the product of the diagonals.
  EXPECT_NEAR(minX, 1.9f, 1e-5f);
  EXPECT_NEAR(maxX, 2.1f, 1e-5f);
  EXPECT_NEAR(minY, 0.9f, 1e-5f);
  EXPECT_NEAR(maxY, 1.1f, 1e-5f);
  EXPECT_NEAR(CoveredArea(diamond), 0.5f * 0.2f * 0.2f, 1e-5f);

  // Markers hold an index and not a position. Once point 1 is at (4,0), the diamond, still the
  // last 6 vertices, must reach x = 4.1.
  line.SetPositionCount(2);
  line.SetPosition(1, {4, 0});
  const std::vector<Vertex> shorter = Submitted(line);
  EXPECT_FALSE(shorter.empty());
  const bool movedWithPoint = std::any_of(shorter.end() - 6, shorter.end(), [](const Vertex& x) {
    return std::abs(x.position.x - 4.1f) < 1e-5f;
  });
  EXPECT_TRUE(movedWithPoint) << "the marker follows whatever point 1 is now";
}

TEST_F(LineRendererTest, TheFrameDrawsTheLineOnlyWhileTheComponentIsEnabled) {
  NullRenderBackend backend;
  engine.SetRenderBackend(&backend);
  LineRenderer& line = MakeLine({{0, 0}, {3, 0}});
  line.SetSortingLayer(4);
  line.SetSortingOrder(2);
  Step();
  // The line is the only thing this scene draws, so the item counts here and below speak for it
  // alone.
  ASSERT_EQ(engine.drawList().items().size(), 1u);
  EXPECT_EQ(engine.drawList().items()[0].layer, 4);
  EXPECT_EQ(engine.drawList().items()[0].order, 2);
  line.SetEnabled(false);
  Step();
  EXPECT_TRUE(engine.drawList().items().empty());
  line.SetEnabled(true);
  Step();
  EXPECT_EQ(engine.drawList().items().size(), 1u);
  // The backend is a local of this test and dies before the fixture's engine, so the engine must
  // let go of its pointer first.
  engine.SetRenderBackend(nullptr);
}

}  // namespace
}  // namespace engine
