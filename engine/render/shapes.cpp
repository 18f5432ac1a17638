/*
 * Builds filled shapes as plain triangle lists. Most shapes first lay out their outline in local
 * space and hand it to a fan, while strokes, gradients and arcs emit quads or triangles directly;
 * either way the points pass through one emit step that applies the transform. Concave polygons
 * take the slower ear-clipping path. Scratch buffers are per thread and shared between shapes, so
 * an outline has to be emitted before another shape refills them. Automatic segment counts come
 * from the radius after scaling, so enlarged shapes stay smooth.
 */
#include "engine/render/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;
// Sharp polyline turns would otherwise throw the mitre point far out; beyond this the join is
// allowed to thin a little instead.
constexpr float kMiterLimit = 3.0f;

// Tessellation runs every frame for every sprite: these keep their capacity between calls.
thread_local std::vector<Vector2> tlOutline;
// Ear clipping's remaining corners, as indices into the caller's points.
thread_local std::vector<int> tlIndices;
// Kept in step with the distances below: entry i of one belongs to entry i of the other.
thread_local std::vector<Vector2> tlStrokePoints;
thread_local std::vector<float> tlStrokeDistances;

// Largest stretch the transform gives a unit length (the longer column of the matrix).
float LargestScale(const Affine2& t) {
  // Columns (3, 4) and (0, 2) have lengths 5 and 2, so a radius of 1 is tessellated as if it were
  // 5.
  return std::max(std::hypot(t.m00, t.m10), std::hypot(t.m01, t.m11));
}

void Emit(std::vector<Vertex>& out, const Affine2& t, Vector2 p, Color color) {
  out.push_back({t.Apply(p), color});
}

void EmitTriangle(std::vector<Vertex>& out, const Affine2& t, Vector2 a, Vector2 b, Vector2 c, Color color) {
  Emit(out, t, a, color);
  Emit(out, t, b, color);
  Emit(out, t, c, color);
}

// Two triangles over the quad whose corners come in strip order: a0, b0 on one side, a1, b1 on the other.
void EmitStripQuad(std::vector<Vertex>& out, const Affine2& t, const Vertex& a0, const Vertex& b0, const Vertex& a1,
                   const Vertex& b1) {
  // The triangles share the edge b0-a1 and wind the same way. Passing b1 before a1 would cross the
  // quad into a bow tie.
  for (const Vertex* v : {&a0, &b0, &a1, &a1, &b0, &b1}) Emit(out, t, v->position, v->color);
}

// Fan from the first point: right for convex outlines, n-2 triangles.
void Fan(std::vector<Vertex>& out, std::span<const Vector2> points, Color color, const Affine2& t) {
  // Writing the bound as i + 1 avoids the unsigned wrap that size() - 1 would give on an empty
  // span.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) EmitTriangle(out, t, points[0], points[i], points[i + 1], color);
}

// Shoelace sum: twice the area, positive for counter-clockwise outlines in a y-up frame. The unit
// square gives 2 or -2 depending on its winding. Starting j at the last point includes the closing
// edge.
float SignedArea2(std::span<const Vector2> points) {
  float sum = 0.0f;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) sum += Vector2::Cross(points[j], points[i]);
  return sum;
}

// Compares the turn direction at each corner and fails on the first that disagrees. This relies on
// the outline not crossing itself: a five-pointed star drawn in one stroke turns the same way
// throughout and would pass.
bool IsConvex(std::span<const Vector2> points) {
  int sign = 0;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = points[i];
    const Vector2 b = points[(i + 1) % n];
    const Vector2 c = points[(i + 2) % n];
    const float turn = Vector2::Cross(b - a, c - b);
    // Nearly straight corners have no dependable sign, so they don't vote; a fully collinear
    // outline counts as convex.
    if (std::abs(turn) < 1e-9f) continue;
    const int s = turn > 0.0f ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

// Inclusive of the edges: a vertex lying on the cut would leave a sliver behind.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float orientation) {
  // Multiplying by the orientation flips the signs for clockwise outlines, so one test serves both
  // windings.
  return Vector2::Cross(b - a, p - a) * orientation >= 0.0f && Vector2::Cross(c - b, p - b) * orientation >= 0.0f &&
         Vector2::Cross(a - c, p - c) * orientation >= 0.0f;
}

// A corner can be cut off when it bends with the outline's winding and no other remaining vertex
// lies in the triangle it forms with its two neighbours.
bool IsEar(std::span<const Vector2> points, const std::vector<int>& ring, std::size_t at, float orientation) {
  const std::size_t n = ring.size();
  const Vector2 a = points[static_cast<std::size_t>(ring[(at + n - 1) % n])];
  const Vector2 b = points[static_cast<std::size_t>(ring[at])];
  const Vector2 c = points[static_cast<std::size_t>(ring[(at + 1) % n])];
  if (Vector2::Cross(b - a, c - b) * orientation <= 1e-12f) return false;  // reflex or flat corner
  for (std::size_t k = 0; k < n; ++k) {
    if (k == at || k == (at + 1) % n || k == (at + n - 1) % n) continue;
    const Vector2 p = points[static_cast<std::size_t>(ring[k])];
    // Compared by value, because an outline may visit the same place twice. The inclusive test
    // below would count such a twin as inside and block the ear.
    if (p == a || p == b || p == c) continue;
    if (InTriangle(p, a, b, c, orientation)) return false;
  }
  return true;
}

// Needs at least three points, which Polygon checks first. Each cut emits one triangle and removes
// one corner until three remain: an L shape with six points gives three cuts plus the final
// triangle, four in all.
void EarClip(std::vector<Vertex>& out, std::span<const Vector2> points, Color color, const Affine2& t) {
  const float area2 = SignedArea2(points);
  // Without area there is no winding to orient the ear test by.
  if (std::abs(area2) < 1e-12f) return;
  const float orientation = area2 > 0.0f ? 1.0f : -1.0f;

  std::vector<int>& ring = tlIndices;
  ring.resize(points.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);

  std::size_t at = 0;
  std::size_t misses = 0;
  while (ring.size() > 3) {
    const std::size_t n = ring.size();
    // A full lap without an ear means the outline is degenerate (touching or crossing itself);
    // cutting the current corner anyway still terminates and covers roughly the right area.
    if (IsEar(points, ring, at, orientation) || misses > n) {
      EmitTriangle(out, t, points[static_cast<std::size_t>(ring[(at + n - 1) % n])],
                   points[static_cast<std::size_t>(ring[at])], points[static_cast<std::size_t>(ring[(at + 1) % n])],
                   color);
      // Only the index goes; the points themselves stay untouched, so the other indices remain
      // valid.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(at));
      // Step back so the neighbour that just changed is tested next.
      at = (at + ring.size() - 1) % ring.size();
      // The ring has changed, so corners that failed before may be ears now and deserve a fresh
      // lap.
      misses = 0;
    } else {
      at = (at + 1) % n;
      ++misses;
    }
  }
  EmitTriangle(out, t, points[static_cast<std::size_t>(ring[0])], points[static_cast<std::size_t>(ring[1])],
               points[static_cast<std::size_t>(ring[2])], color);
}

// An explicit count is raised to at least 3 but isn't held to kMaxSegments; zero or less selects
// the automatic count.
int AutoSegments(int given, float radius, const Affine2& t) {
  return given > 0 ? std::max(given, 3) : Shapes::SegmentsFor(radius * LargestScale(t));
}

}  // namespace

int Shapes::SegmentsFor(float radius, float tolerance) {
  // The negated comparisons also catch NaN. A radius under half the tolerance would otherwise push
  // the acos argument below -1.
  if (!(radius > tolerance) || !(tolerance > 0.0f)) return kMinSegments;
  // A chord spanning angle a strays r(1 - cos(a/2)) from the arc.
  const float angle = 2.0f * std::acos(1.0f - tolerance / radius);
  // Radius 1 with tolerance 0.004 gives an angle of about 0.179 radians, so 35.1 rounds up to 36
  // segments.
  const float needed = std::ceil(2.0f * kPi / angle);
  // Clamping comes before the cast because a huge radius can round the angle to 0 and make the
  // count infinite, which an int can't hold.
  return static_cast<int>(std::clamp(needed, static_cast<float>(kMinSegments), static_cast<float>(kMaxSegments)));
}

void Shapes::Polygon(std::vector<Vertex>& out, std::span<const Vector2> points, Color color, const Affine2& transform) {
  if (points.size() < 3) return;
  // A fan from one point would spill outside a dented outline, so only convex ones take the cheap
  // path.
  if (IsConvex(points)) {
    Fan(out, points, color, transform);
  } else {
    EarClip(out, points, color, transform);
  }
}

void Shapes::Circle(std::vector<Vertex>& out, Vector2 centre, float radius, Color color, const Affine2& transform,
                    int segments) {
  Ellipse(out, centre, {radius, radius}, color, transform, segments);
}

void Shapes::Ellipse(std::vector<Vertex>& out, Vector2 centre, Vector2 radii, Color color, const Affine2& transform,
                     int segments) {
  if (!(radii.x > 0.0f) || !(radii.y > 0.0f)) return;
  // The larger radius sets the count, so the flatter axis gets more segments than it strictly
  // needs.
  const int n = AutoSegments(segments, std::max(radii.x, radii.y), transform);
  std::vector<Vector2>& outline = tlOutline;
  outline.clear();
  for (int i = 0; i < n; ++i) {
    // i stops short of n, so the first point isn't repeated at 360 degrees; the fan closes the
    // outline itself.
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    outline.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
  }
  Fan(out, outline, color, transform);
}

void Shapes::Capsule(std::vector<Vertex>& out, Vector2 a, Vector2 b, float radius, Color color,
                     const Affine2& transform, int segments) {
  if (!(radius > 0.0f)) return;
  const Vector2 axis = b - a;
  // Ends closer than a millionth of a unit give no dependable heading for the caps.
  if (axis.SqrMagnitude() < 1e-12f) {
    Circle(out, a, radius, color, transform, segments);
    return;
  }
  // Half the circle's segments go to each cap.
  const int half = std::max(2, AutoSegments(segments, radius, transform) / 2);
  const float heading = std::atan2(axis.y, axis.x);
  std::vector<Vector2>& outline = tlOutline;
  outline.clear();
  for (int cap = 0; cap < 2; ++cap) {
    const Vector2 centre = cap == 0 ? b : a;
    // The cap at b sweeps from 90 degrees right of the heading to 90 degrees left, and the cap at
    // a carries on from there. The straight sides need no points of their own: they are the
    // outline edges between the caps. With 12 segments each cap has 7 points, and the 14 points
    // make 12 triangles.
    const float from = heading - kPi / 2.0f + static_cast<float>(cap) * kPi;
    for (int i = 0; i <= half; ++i) {
      const float angle = from + kPi * static_cast<float>(i) / static_cast<float>(half);
      outline.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
  }
  Fan(out, outline, color, transform);
}

void Shapes::Line(std::vector<Vertex>& out, Vector2 a, Vector2 b, const StrokeStyle& style, const Affine2& transform) {
  const Vector2 points[2] = {a, b};
  Polyline(out, points, style, transform);
}

void Shapes::Polyline(std::vector<Vertex>& out, std::span<const Vector2> points, const StrokeStyle& style,
                      const Affine2& transform) {
  std::vector<Vector2>& pts = tlStrokePoints;
  std::vector<float>& dist = tlStrokeDistances;
  pts.clear();
  dist.clear();
  for (const Vector2 p : points) {
    // A repeated point would make a segment of no length, which has no normal.
    if (!pts.empty() && (p - pts.back()).SqrMagnitude() < 1e-12f) continue;
    // Measured before p is stored; after the push, pts.back() would be p itself and the distance
    // 0.
    dist.push_back(pts.empty() ? 0.0f : dist.back() + Vector2::Distance(p, pts.back()));
    pts.push_back(p);
  }
  // Two kept points also guarantee a total above zero, which the divisions below depend on.
  if (pts.size() < 2) return;
  const float total = dist.back();

  // Unit normal to the left of the segment starting at `from`, which must not be the last point.
  auto normalOf = [&](std::size_t from) {
    const Vector2 d = (pts[from + 1] - pts[from]).Normalized();
    return Vector2{-d.y, d.x};
  };
  // Offset from the centre line to the left edge at point i.
  auto offsetAt = [&](std::size_t i) {
    const float t = dist[i] / total;
    const float halfWidth = 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * t);
    // The two ends have a single neighbouring segment, so they use its normal and finish square to
    // the line.
    if (i == 0) return normalOf(0) * halfWidth;
    if (i + 1 == pts.size()) return normalOf(i - 1) * halfWidth;
    const Vector2 before = normalOf(i - 1);
    const Vector2 after = normalOf(i);
    Vector2 miter = (before + after).Normalized();
    if (miter.SqrMagnitude() < 0.5f) miter = after;  // the line doubles back on itself
    const float cosine = Vector2::Dot(miter, after);
    // Dividing by the cosine of half the turn keeps the stroke's full width through the bend. A
    // right-angle turn gives 1 / 0.707, about 1.41; the limit of 3 takes over for turns beyond
    // roughly 141 degrees.
    const float stretch = std::min(1.0f / std::max(cosine, 1e-3f), kMiterLimit);
    return miter * (halfWidth * stretch);
  };

  // Each join's offset is computed once and reused as the start of the next quad, so neighbouring
  // quads meet on the same two points.
  Vector2 prevOffset = offsetAt(0);
  Color prevColor = style.startColor;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const Vector2 offset = offsetAt(i);
    const Color color = Color::Lerp(style.startColor, style.endColor, dist[i] / total);
    EmitStripQuad(out, transform, {pts[i - 1] + prevOffset, prevColor}, {pts[i - 1] - prevOffset, prevColor},
                  {pts[i] + offset, color}, {pts[i] - offset, color});
    prevOffset = offset;
    prevColor = color;
  }
}

void Shapes::RoundedRect(std::vector<Vertex>& out, Vector2 min, Vector2 max, float radius, Color color,
                         const Affine2& transform, int cornerSegments) {
  const float width = max.x - min.x;
  const float height = max.y - min.y;
  if (!(width > 0.0f) || !(height > 0.0f)) return;
  // A 4 by 2 rectangle asked for radius 3 gets 1, which turns its short sides into half circles.
  const float r = std::clamp(radius, 0.0f, 0.5f * std::min(width, height));
  std::vector<Vector2>& outline = tlOutline;
  outline.clear();
  // With no radius, each corner's arc would collapse into a pile of identical points and empty
  // triangles.
  if (r <= 1e-6f) {
    outline.insert(outline.end(), {min, {max.x, min.y}, max, {min.x, max.y}});
    Fan(out, outline, color, transform);
    return;
  }
  // A quarter of the full circle's count per corner, so automatic counts of 8 to 48 give 2 to 12.
  const int k = cornerSegments > 0 ? cornerSegments : std::max(2, AutoSegments(0, r, transform) / 4);
  // Counter-clockwise from the max corner, matching the quarter turn each index sweeps below;
  // reordering them would twist the outline. With k = 2 there are 12 points and 10 triangles.
  const Vector2 centres[4] = {{max.x - r, max.y - r}, {min.x + r, max.y - r}, {min.x + r, min.y + r}, {max.x - r, min.y + r}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= k; ++i) {
      const float angle = (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(k)) * (kPi / 2.0f);
      outline.push_back({centres[corner].x + r * std::cos(angle), centres[corner].y + r * std::sin(angle)});
    }
  }
  Fan(out, outline, color, transform);
}

void Shapes::GradientQuad(std::vector<Vertex>& out, const Vector2 (&corners)[4], const Color (&colors)[4],
                          const Affine2& transform) {
  const Vector2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  const Color mid{(colors[0].r + colors[1].r + colors[2].r + colors[3].r) * 0.25f,
                  (colors[0].g + colors[1].g + colors[2].g + colors[3].g) * 0.25f,
                  (colors[0].b + colors[1].b + colors[2].b + colors[3].b) * 0.25f,
                  (colors[0].a + colors[1].a + colors[2].a + colors[3].a) * 0.25f};
  for (int i = 0; i < 4; ++i) {
    // Wraps so the fourth triangle closes back onto corner 0.
    const int j = (i + 1) % 4;
    Emit(out, transform, centre, mid);
    Emit(out, transform, corners[i], colors[i]);
    Emit(out, transform, corners[j], colors[j]);
  }
}

void Shapes::VerticalGradient(std::vector<Vertex>& out, Vector2 min, Vector2 max, Color bottom, Color top,
                              const Affine2& transform) {
  if (!(max.x > min.x) || !(max.y > min.y)) return;
  // Strip order: the bottom edge's two corners, then the top edge's, each pair left to right.
  EmitStripQuad(out, transform, {min, bottom}, {{max.x, min.y}, bottom}, {{min.x, max.y}, top}, {max, top});
}

void Shapes::Ring(std::vector<Vertex>& out, Vector2 centre, float innerRadius, float outerRadius, Color color,
                  const Affine2& transform, int segments) {
  Arc(out, centre, innerRadius, outerRadius, 0.0f, 360.0f, color, transform, segments);
}

void Shapes::Arc(std::vector<Vertex>& out, Vector2 centre, float innerRadius, float outerRadius, float startDegrees,
                 float endDegrees, Color color, const Affine2& transform, int segments) {
  // A negative inner radius is treated as a solid centre.
  const float inner = std::max(innerRadius, 0.0f);
  if (!(outerRadius > inner)) return;
  float sweep = endDegrees - startDegrees;
  // Capped so that a longer sweep doesn't paint over itself, which would show with translucent
  // colours; the sign keeps the direction.
  if (std::abs(sweep) >= 360.0f) sweep = std::copysign(360.0f, sweep);
  if (std::abs(sweep) < 1e-4f) return;
  // The automatic count is the arc's share of a full circle, rounded up: 90 degrees of a
  // 36-segment circle takes 9 pieces.
  const int n = segments > 0 ? segments
                             : std::max(1, static_cast<int>(std::ceil(static_cast<float>(AutoSegments(0, outerRadius, transform)) *
                                                                      std::abs(sweep) / 360.0f)));
  // Point i on the given radius. Angles come from the index rather than a running sum, so
  // neighbouring pieces compute identical shared points and rounding doesn't build up.
  auto at = [&](float radius, int i) {
    const float angle = (startDegrees + sweep * static_cast<float>(i) / static_cast<float>(n)) * kDegToRad;
    return Vector2{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
  };
  for (int i = 0; i < n; ++i) {
    const Vector2 o0 = at(outerRadius, i);
    const Vector2 o1 = at(outerRadius, i + 1);
    // With no hole, the quad's inner edge would shrink to the centre, so one triangle is enough.
    if (inner <= 0.0f) {
      EmitTriangle(out, transform, centre, o0, o1, color);
      continue;
    }
    EmitStripQuad(out, transform, {at(inner, i), color}, {o0, color}, {at(inner, i + 1), color}, {o1, color});
  }
}

}  // namespace engine
