/*
 * Checks the triangle lists that the Shapes functions append to a vertex vector, reading them back
 * as groups of three vertices. Tables pair a name and a drawing lambda with an expected count or
 * area, and each row draws into a fresh vector so that rows cannot affect one another. The
 * expected values come from separate geometry helpers and formulas, not from the drawing code.
 * Later tests look at single vertices and so also pin the order in which some triangles are
 * written. Where one vector serves several drawings it is cleared between them, because the
 * functions add to what is there.
 */
#include "engine/render/shapes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Half the cross product of two edges. The absolute value drops the winding, so clockwise and
// mirrored triangles count as positive too.
float TriangleArea(Vector2 a, Vector2 b, Vector2 c) { return 0.5f * std::abs(Vector2::Cross(b - a, c - a)); }

float CoveredArea(const std::vector<Vertex>& v) {
  float sum = 0.0f;
  // Comparing i + 2 with the size, rather than i with size() - 2, keeps the unsigned arithmetic
  // from wrapping on an empty list. Overlapping triangles are counted twice.
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) sum += TriangleArea(v[i].position, v[i + 1].position, v[i + 2].position);
  return sum;
}

// Sums the cross products of neighbouring points, which gives twice the signed area for either
// winding. j starts at the last point, so the first step adds the closing edge. For kLShape the
// terms add up to 6, giving an area of 3.
float ShoelaceArea(const std::vector<Vector2>& p) {
  float sum = 0.0f;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) sum += Vector2::Cross(p[j], p[i]);
  return 0.5f * std::abs(sum);
}

// Even-odd test: a ray from q towards +x flips the answer at each edge it crosses, so concave
// outlines work in either winding.
bool InsidePolygon(Vector2 q, const std::vector<Vector2>& p) {
  bool inside = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // The first half demands end points on different sides of the ray. That skips horizontal edges
    // and, by short-circuit, keeps the division from meeting a zero height.
    if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
      inside = !inside;
    }
  }
  return inside;
}

std::vector<Vector2> Reversed(std::vector<Vector2> p) { return {p.rbegin(), p.rend()}; }

const std::vector<Vector2> kLShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

std::vector<Vector2> Star(int tips, float outer, float inner) {
  std::vector<Vector2> p;
  // Even points lie on the outer radius and odd ones on the inner, half a tip apart. With 5 tips
  // that is 10 points at 36 degree steps, counter-clockwise from +x.
  for (int i = 0; i < 2 * tips; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = kPi * static_cast<float>(i) / static_cast<float>(tips);
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

// A comb: a base bar with three teeth, including collinear points along the base.
const std::vector<Vector2> kComb{{0, 0}, {2, 0}, {4, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3},
                                 {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

struct CountCase {
  std::string name;
  // The lambdas capture the test's locals by reference, so a case must not outlive the test body
  // that built it.
  std::function<void(std::vector<Vertex>&)> draw;
  std::size_t triangles;
};

TEST(RenderShapes, TriangleCounts) {
  const Color c = Color::White();
  const StrokeStyle stroke = StrokeStyle::Solid(0.1f, c);
  const std::vector<Vector2> zigzag{{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  // Three entries but one distinct place: with no length to stroke, the polyline must draw
  // nothing.
  const std::vector<Vector2> samePoint{{1, 1}, {1, 1}, {1, 1}};
  // An outline of n points takes n - 2 triangles: 16 on the circle give 14, and a rounded rect
  // with 3 segments per corner has 4 * (3 + 1) = 16 points, again 14. Strips take two per segment,
  // so the ring of 12 has 24, while an arc with inner radius 0 narrows to one per segment.
  const std::vector<CountCase> cases{
      {"square", [&](auto& o) { Shapes::Polygon(o, std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c); }, 2},
      {"concave L", [&](auto& o) { Shapes::Polygon(o, kLShape, c); }, 4},
      {"two points", [&](auto& o) { Shapes::Polygon(o, std::vector<Vector2>{{0, 0}, {1, 0}}, c); }, 0},
      {"circle of 16", [&](auto& o) { Shapes::Circle(o, {0, 0}, 1.0f, c, Affine2::Identity(), 16); }, 14},
      {"circle radius 0", [&](auto& o) { Shapes::Circle(o, {0, 0}, 0.0f, c); }, 0},
      {"ellipse of 10", [&](auto& o) { Shapes::Ellipse(o, {0, 0}, {2, 1}, c, Affine2::Identity(), 10); }, 8},
      {"capsule of 16", [&](auto& o) { Shapes::Capsule(o, {0, 0}, {0, 1}, 0.1f, c, Affine2::Identity(), 16); }, 16},
      {"line", [&](auto& o) { Shapes::Line(o, {0, 0}, {3, 0}, stroke); }, 2},
      {"zero-length line", [&](auto& o) { Shapes::Line(o, {2, 2}, {2, 2}, stroke); }, 0},
      {"polyline of 4", [&](auto& o) { Shapes::Polyline(o, zigzag, stroke); }, 6},
      {"polyline of one point", [&](auto& o) { Shapes::Polyline(o, samePoint, stroke); }, 0},
      {"sharp rect", [&](auto& o) { Shapes::RoundedRect(o, {0, 0}, {2, 1}, 0.0f, c); }, 2},
      {"rounded rect 3 per corner", [&](auto& o) { Shapes::RoundedRect(o, {0, 0}, {2, 1}, 0.2f, c, Affine2::Identity(), 3); }, 14},
      {"empty rect", [&](auto& o) { Shapes::RoundedRect(o, {0, 0}, {0, 1}, 0.2f, c); }, 0},
      {"gradient quad", [&](auto& o) { Shapes::GradientQuad(o, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {c, c, c, c}); }, 4},
      {"vertical gradient", [&](auto& o) { Shapes::VerticalGradient(o, {0, 0}, {1, 1}, c, c); }, 2},
      {"ring of 12", [&](auto& o) { Shapes::Ring(o, {0, 0}, 0.5f, 1.0f, c, Affine2::Identity(), 12); }, 24},
      {"pie arc of 6", [&](auto& o) { Shapes::Arc(o, {0, 0}, 0.0f, 1.0f, 0.0f, 90.0f, c, Affine2::Identity(), 6); }, 6},
      {"inverted ring", [&](auto& o) { Shapes::Ring(o, {0, 0}, 1.0f, 0.5f, c); }, 0},
  };
  for (const CountCase& test : cases) {
    std::vector<Vertex> out;
    test.draw(out);
    // Checked apart from the count, since the integer division below would hide one or two stray
    // vertices.
    EXPECT_EQ(out.size() % 3, 0u) << test.name;
    EXPECT_EQ(out.size() / 3, test.triangles) << test.name;
  }
}

struct PolygonCase {
  std::string name;
  std::vector<Vector2> points;
};

TEST(RenderShapes, EarClippingCoversConcavePolygonsExactly) {
  const std::vector<PolygonCase> cases{
      {"L counter-clockwise", kLShape},
      {"L clockwise", Reversed(kLShape)},
      {"five-point star", Star(5, 2.0f, 0.8f)},
      {"comb with collinear base", kComb},
      {"comb clockwise", Reversed(kComb)},
  };
  for (const PolygonCase& test : cases) {
    std::vector<Vertex> out;
    Shapes::Polygon(out, test.points, Color::White());
    // Any triangulation of n points without extra vertices has n - 2 triangles. The comb's
    // collinear base points count as well: 14 points, 12 triangles.
    ASSERT_EQ(out.size() / 3, test.points.size() - 2) << test.name;
    EXPECT_NEAR(CoveredArea(out), ShoelaceArea(test.points), 1e-4f) << test.name;
    // Equal areas alone would let a triangle spill outside while another overlaps inside.
    for (std::size_t i = 0; i < out.size(); i += 3) {
      // The centroid lies off the triangle's own edges, which keeps it away from the outline,
      // where the even-odd test could go either way.
      const Vector2 centroid = (out[i].position + out[i + 1].position + out[i + 2].position) / 3.0f;
      EXPECT_TRUE(InsidePolygon(centroid, test.points)) << test.name << " triangle " << i / 3;
    }
  }
}

struct AreaCase {
  std::string name;
  std::function<void(std::vector<Vertex>&)> draw;
  float area;
  float tolerance;
};

TEST(RenderShapes, AreasMatchTheShapes) {
  const Color c = Color::White();
  const int n = 64;
  // The drawn circle is a 64-gon, so the true circle area would not do: the factor is about 3.1365
  // against pi's 3.1416, and at radius 2 the gap of 0.02 is far beyond the 1e-3 tolerance.
  const float polygonFactor = 0.5f * n * std::sin(2.0f * kPi / n);  // area of a unit n-gon
  const std::vector<Vector2> bend{{0, 0}, {4, 0}, {4, 3}};
  // Rings take the difference of squared radii, 4 - 1 = 3. The quarter arcs use n / 4 segments to
  // get the same chords as a full ring. A rounded rect loses 4 * r * r at its corners and gains
  // one n-gon of radius r; radius 5 on a 4 by 2 rect is clamped to 1, half the shorter side. The
  // capsule is a 5 by 1 strip plus two half circles, and the taper averages widths 1 and 0 over
  // length 10.
  const std::vector<AreaCase> cases{
      {"circle", [&](auto& o) { Shapes::Circle(o, {1, 1}, 2.0f, c, Affine2::Identity(), n); }, polygonFactor * 4.0f, 1e-3f},
      {"ellipse", [&](auto& o) { Shapes::Ellipse(o, {0, 0}, {3, 1}, c, Affine2::Identity(), n); }, polygonFactor * 3.0f, 1e-3f},
      {"ring", [&](auto& o) { Shapes::Ring(o, {0, 0}, 1.0f, 2.0f, c, Affine2::Identity(), n); }, polygonFactor * 3.0f, 1e-3f},
      {"quarter ring", [&](auto& o) { Shapes::Arc(o, {0, 0}, 1.0f, 2.0f, 90.0f, 180.0f, c, Affine2::Identity(), n / 4); },
       polygonFactor * 3.0f / 4.0f, 1e-3f},
      {"clockwise quarter ring", [&](auto& o) { Shapes::Arc(o, {0, 0}, 1.0f, 2.0f, 0.0f, -90.0f, c, Affine2::Identity(), n / 4); },
       polygonFactor * 3.0f / 4.0f, 1e-3f},
      {"capsule", [&](auto& o) { Shapes::Capsule(o, {0, 0}, {3, 4}, 0.5f, c, Affine2::Identity(), n); },
       2.0f * 0.5f * 5.0f + polygonFactor * 0.25f, 1e-3f},
      {"rounded rect", [&](auto& o) { Shapes::RoundedRect(o, {0, 0}, {4, 2}, 0.5f, c, Affine2::Identity(), 16); },
       8.0f - 4.0f * 0.25f + polygonFactor * 0.25f, 1e-3f},
      {"rounded rect radius clamped", [&](auto& o) { Shapes::RoundedRect(o, {0, 0}, {4, 2}, 5.0f, c, Affine2::Identity(), 16); },
       8.0f - 4.0f + polygonFactor, 1e-3f},
      {"straight line", [&](auto& o) { Shapes::Line(o, {1, 1}, {4, 5}, StrokeStyle::Solid(0.2f, c)); }, 1.0f, 1e-4f},
      // Mitred joins keep the strip's area at width times centre length.
      {"right-angle polyline", [&](auto& o) { Shapes::Polyline(o, bend, StrokeStyle::Solid(0.5f, c)); }, 3.5f, 1e-4f},
      {"tapering line", [&](auto& o) { Shapes::Line(o, {0, 0}, {10, 0}, {1.0f, 0.0f, c, c}); }, 5.0f, 1e-4f},
  };
  for (const AreaCase& test : cases) {
    std::vector<Vertex> out;
    test.draw(out);
    EXPECT_NEAR(CoveredArea(out), test.area, test.tolerance) << test.name;
  }
}

TEST(RenderShapes, TransformIsAppliedToEveryPoint) {
  // Scale 2 turns radius 0.5 into 1 around (3, 4), and the rotation cannot change that distance.
  // The check also shows that the circle has no vertex at its centre.
  const Affine2 t = Affine2::TRS({3, 4}, 30.0f, {2, 2});
  std::vector<Vertex> out;
  Shapes::Circle(out, {0, 0}, 0.5f, Color::White(), t, 12);
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(out.empty());
  for (const Vertex& v : out) EXPECT_NEAR(Vector2::Distance(v.position, {3, 4}), 1.0f, 1e-4f);

  out.clear();
  // Scaling by 2 and -3 multiplies the L's area of 3 by 6. The negative factor also reverses the
  // winding, which must not lose triangles.
  Shapes::Polygon(out, kLShape, Color::White(), Affine2::TRS({0, 0}, 0.0f, {2, -3}));  // mirrored
  EXPECT_NEAR(CoveredArea(out), 6.0f * 3.0f, 1e-3f);

  out.clear();
  // Turned by 90 degrees, the line runs up the y axis from 0 to 1, and its half width of 0.1 now
  // lies along x.
  Shapes::Line(out, {0, 0}, {1, 0}, StrokeStyle::Solid(0.2f, Color::White()), Affine2::TRS({0, 0}, 90.0f, {1, 1}));
  for (const Vertex& v : out) {
    EXPECT_NEAR(std::abs(v.position.x), 0.1f, 1e-5f);
    EXPECT_TRUE(std::abs(v.position.y) < 1e-5f || std::abs(v.position.y - 1.0f) < 1e-5f);
  }
}

TEST(RenderShapes, ShapesAppendAfterExistingVertices) {
  std::vector<Vertex> out{{{9, 9}, Color::Black()}, {{8, 8}, Color::Black()}, {{7, 7}, Color::Black()}};
  Shapes::RoundedRect(out, {0, 0}, {1, 1}, 0.0f, Color::White());
  // Three vertices were there already, and a sharp rect adds two triangles: 3 + 6.
  ASSERT_EQ(out.size(), 9u);
  EXPECT_EQ(out[0].position, (Vector2{9, 9}));
  EXPECT_EQ(out[2].position, (Vector2{7, 7}));
  EXPECT_EQ(out[3].color, Color::White());
}

TEST(RenderShapes, StrokesBlendWidthAndColourAlongTheirLength) {
  const Color start{1, 0, 0, 1};
  const Color end{0, 0, 1, 0};
  const std::vector<Vector2> points{{0, 0}, {1, 0}, {4, 0}};
  std::vector<Vertex> out;
  Shapes::Polyline(out, points, {0.4f, 0.0f, start, end}, Affine2::Identity());
  // Two segments of two triangles each. The checks on front, back and out[2] rely on the order in
  // which the strip is written.
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out.front().color, start);
  EXPECT_EQ(out.back().color, end);
  // The join sits a quarter of the way along: width and colour a quarter blended.
  const Vertex& join = out[2];
  EXPECT_NEAR(join.position.x, 1.0f, 1e-5f);
  // The width falls from 0.4 to 0 over length 4, so at length 1 it is 0.3, and the edge lies half
  // of that from the centre line.
  EXPECT_NEAR(std::abs(join.position.y), 0.5f * 0.3f, 1e-5f);
  EXPECT_NEAR(join.color.r, 0.75f, 1e-5f);
  EXPECT_NEAR(join.color.a, 0.75f, 1e-5f);
}

TEST(RenderShapes, GradientsPutEachColourAtItsCorner) {
  const Color bottom = Color::FromHex(0xF6A45B);
  const Color top = Color::FromHex(0x2B2F77);
  std::vector<Vertex> out;
  // The corners lie at y -2 and 2, so the sign of y tells which colour a vertex must carry.
  Shapes::VerticalGradient(out, {-1, -2}, {1, 2}, bottom, top);
  for (const Vertex& v : out) EXPECT_EQ(v.color, v.position.y > 0 ? top : bottom);

  out.clear();
  const Color colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0}};
  Shapes::GradientQuad(out, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, colors);
  // Four triangles meet at an added centre vertex, each written as centre, corner, next corner.
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[0].position, (Vector2{1, 1}));
  // The centre takes the mean of the four corners: red (1 + 0 + 0 + 1) / 4, alpha (1 + 1 + 1 + 0)
  // / 4.
  EXPECT_NEAR(out[0].color.r, 0.5f, 1e-6f);
  EXPECT_NEAR(out[0].color.a, 0.75f, 1e-6f);
  EXPECT_EQ(out[1].color, colors[0]);
  EXPECT_EQ(out[2].color, colors[1]);
}

TEST(RenderShapes, AutomaticSegmentsFollowTheDrawnSize) {
  EXPECT_EQ(Shapes::SegmentsFor(0.0f), Shapes::kMinSegments);
  EXPECT_EQ(Shapes::SegmentsFor(1000.0f), Shapes::kMaxSegments);
  // The radii rise, so the counts may stay level but never drop.
  int previous = 0;
  for (const float r : {0.02f, 0.1f, 0.18f, 0.5f, 1.0f}) {
    const int segments = Shapes::SegmentsFor(r);
    EXPECT_GE(segments, previous) << r;
    previous = segments;
    // The promise: no chord strays further than the tolerance, or the count hit its ceiling.
    const float error = r * (1.0f - std::cos(kPi / static_cast<float>(segments)));
    // The error is the gap between a chord's midpoint and the arc, r * (1 - cos(pi / n)). At the
    // ceiling the count can grow no further, so the tolerance is not promised there.
    if (segments < Shapes::kMaxSegments) {
      EXPECT_LE(error, Shapes::kWorldTolerance * 1.001f) << r;
    }
  }
  // A head-sized circle drawn ten times bigger through its transform gets more segments.
  std::vector<Vertex> small;
  std::vector<Vertex> big;
  Shapes::Circle(small, {0, 0}, 0.18f, Color::White());
  // No segment count is passed, so it has to be chosen from the scaled radius, 1.8 instead of
  // 0.18.
  Shapes::Circle(big, {0, 0}, 0.18f, Color::White(), Affine2::TRS({0, 0}, 0.0f, {10, 10}));
  EXPECT_GT(big.size(), small.size());
}

TEST(RenderShapes, DegenerateOutlinesTerminateWithoutSpilling) {
  std::vector<Vertex> out;
  Shapes::Polygon(out, std::vector<Vector2>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, Color::White());  // all on a line
  // Flat triangles are allowed here, as long as they cover nothing.
  EXPECT_NEAR(CoveredArea(out), 0.0f, 1e-6f);
  out.clear();
  // A bow tie crosses itself: not a valid input, but it must still come back.
  const std::vector<Vector2> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  Shapes::Polygon(out, bowTie, Color::White());
  // At most two triangles for four points; fewer are fine, since a crossing outline need not be
  // filled completely.
  EXPECT_LE(out.size() / 3, bowTie.size() - 2);
}

}  // namespace
}  // namespace engine
