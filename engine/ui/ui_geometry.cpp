#include "engine/ui/ui_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;

Vector2 Direction(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }

Color ColorAt(float y, const UiRect& rect, Color bottom, Color top) {
  if (bottom == top) return bottom;
  const float h = rect.Height();
  const float t = h > 0.0f ? std::clamp((y - rect.min.y) / h, 0.0f, 1.0f) : 0.0f;
  return Color::Lerp(bottom, top, t);
}
}  // namespace

void UiGeometry::RoundedRectOutline(std::vector<Vector2>& out, const UiRect& rect, float radius, int cornerSegments) {
  const float r = std::clamp(radius, 0.0f, 0.5f * std::min(rect.Width(), rect.Height()));
  if (r <= 1e-4f) {
    out.insert(out.end(), {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}});
    return;
  }
  const int k = std::max(1, cornerSegments);
  // Corners in counter-clockwise order starting bottom-right, each arc a quarter turn.
  const Vector2 centres[4] = {{rect.max.x - r, rect.min.y + r},
                              {rect.max.x - r, rect.max.y - r},
                              {rect.min.x + r, rect.max.y - r},
                              {rect.min.x + r, rect.min.y + r}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= k; ++i) {
      const float angle =
          (static_cast<float>(corner) - 1.0f + static_cast<float>(i) / static_cast<float>(k)) * (kPi / 2.0f);
      out.push_back(centres[corner] + Vector2{std::cos(angle), std::sin(angle)} * r);
    }
  }
}

void UiGeometry::EllipseOutline(std::vector<Vector2>& out, const UiRect& rect, int segments) {
  const int n = std::max(3, segments);
  const Vector2 c = rect.Center();
  const Vector2 radii = rect.Size() * 0.5f;
  // Starting at the bottom keeps the outline symmetric about the vertical axis.
  for (int i = 0; i < n; ++i) {
    const float angle = -kPi / 2.0f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({c.x + radii.x * std::cos(angle), c.y + radii.y * std::sin(angle)});
  }
}

void UiGeometry::ClipToHalfPlane(std::vector<Vector2>& polygon, Vector2 point, Vector2 normal,
                                 std::vector<Vector2>& scratch) {
  scratch.clear();
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 a = polygon[i];
    const Vector2 b = polygon[(i + 1) % n];
    const float da = Vector2::Dot(a - point, normal);
    const float db = Vector2::Dot(b - point, normal);
    if (da >= 0.0f) scratch.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) scratch.push_back(a + (b - a) * (da / (da - db)));
  }
  // Cuts that graze a vertex leave it twice; a repeated point would make a zero-area sliver.
  polygon.clear();
  for (const Vector2 p : scratch)
    if (polygon.empty() || (p - polygon.back()).SqrMagnitude() > 1e-10f) polygon.push_back(p);
  while (polygon.size() > 1 && (polygon.front() - polygon.back()).SqrMagnitude() <= 1e-10f) polygon.pop_back();
  if (polygon.size() < 3) polygon.clear();
}

void UiGeometry::ClipToWedge(std::span<const Vector2> polygon, Vector2 centre, float startDegrees, float sweepDegrees,
                             std::vector<std::vector<Vector2>>& pieces) {
  if (polygon.size() < 3 || sweepDegrees == 0.0f) return;
  if (std::fabs(sweepDegrees) >= 360.0f) {
    pieces.emplace_back(polygon.begin(), polygon.end());
    return;
  }
  // Work counter-clockwise: a clockwise sweep is the same wedge seen from its other edge.
  float from = startDegrees;
  float sweep = sweepDegrees;
  if (sweep < 0.0f) {
    from += sweep;
    sweep = -sweep;
  }
  std::vector<Vector2> scratch;
  // Pieces of at most a quarter turn are each the meet of two half-planes, so each stays convex.
  const int count = static_cast<int>(std::ceil(sweep / 90.0f - 1e-4f));
  const float step = sweep / static_cast<float>(std::max(1, count));
  for (int i = 0; i < count; ++i) {
    const float a0 = from + step * static_cast<float>(i);
    const float a1 = a0 + step;
    const Vector2 d0 = Direction(a0);
    const Vector2 d1 = Direction(a1);
    std::vector<Vector2> piece(polygon.begin(), polygon.end());
    // Left of the start edge and right of the end edge.
    ClipToHalfPlane(piece, centre, {-d0.y, d0.x}, scratch);
    if (!piece.empty()) ClipToHalfPlane(piece, centre, {d1.y, -d1.x}, scratch);
    if (!piece.empty()) pieces.push_back(std::move(piece));
  }
}

void UiGeometry::FanConvex(std::vector<Vertex>& out, std::span<const Vector2> polygon, const UiRect& rect, Color bottom,
                           Color top) {
  if (polygon.size() < 3) return;
  const Vertex first{polygon[0], ColorAt(polygon[0].y, rect, bottom, top)};
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
    out.push_back(first);
    out.push_back({polygon[i], ColorAt(polygon[i].y, rect, bottom, top)});
    out.push_back({polygon[i + 1], ColorAt(polygon[i + 1].y, rect, bottom, top)});
  }
}

void UiGeometry::Band(std::vector<Vertex>& out, std::span<const Vector2> inner, std::span<const Vector2> outer,
                      Color color) {
  const std::size_t n = std::min(inner.size(), outer.size());
  if (n < 3) return;
  // SDL's software renderer turns two consecutive triangles that make an axis-aligned
  // rectangle into a filled rect with other edge rounding, which leaves a pixel gap where it
  // meets the curved part; emitting the two halves of each quad apart keeps every piece a triangle.
  for (std::size_t i = 0; i < n; ++i)
    out.insert(out.end(), {{inner[i], color}, {outer[i], color}, {outer[(i + 1) % n], color}});
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    out.insert(out.end(), {{inner[i], color}, {outer[j], color}, {inner[j], color}});
  }
}

}  // namespace engine
