#include "engine/skeleton/attachment.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/shapes.hpp"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A limb that thins toward its end: the outline follows the two circles and their outer
// tangents, so it stays one convex shape (no overlap to double a translucent colour).
void TaperedCapsule(std::vector<Vertex>& out, float length, float r0, float r1, Color color) {
  const float gap = std::abs(r0 - r1);
  if (length <= gap) {
    // One circle swallows the other; the bigger one is the whole shape.
    if (r0 >= r1) Shapes::Circle(out, {0.0f, 0.0f}, r0, color);
    else Shapes::Circle(out, {length, 0.0f}, r1, color);
    return;
  }
  // Angle between the bone axis and the normal at the tangent points.
  const float theta = std::acos((r0 - r1) / length);
  const int total = Shapes::SegmentsFor(std::max(r0, r1));
  const int farSteps = std::max(2, static_cast<int>(std::ceil(static_cast<float>(total) * theta / kPi)));
  const int nearSteps = std::max(2, static_cast<int>(std::ceil(static_cast<float>(total) * (kPi - theta) / kPi)));
  std::vector<Vector2> outline;
  outline.reserve(static_cast<std::size_t>(farSteps + nearSteps + 2));
  for (int i = 0; i <= farSteps; ++i) {
    const float a = -theta + 2.0f * theta * static_cast<float>(i) / static_cast<float>(farSteps);
    outline.push_back({length + r1 * std::cos(a), r1 * std::sin(a)});
  }
  for (int i = 0; i <= nearSteps; ++i) {
    const float a = theta + 2.0f * (kPi - theta) * static_cast<float>(i) / static_cast<float>(nearSteps);
    outline.push_back({r0 * std::cos(a), r0 * std::sin(a)});
  }
  Shapes::Polygon(out, outline, color);
}

}  // namespace

void Attachment::BuildMesh() {
  mesh.clear();
  switch (type) {
    case Type::Polygon:
      Shapes::Polygon(mesh, points, color);
      break;
    case Type::Circle:
      Shapes::Circle(mesh, centre, radius, color);
      break;
    case Type::Capsule:
      if (radius == endRadius) Shapes::Capsule(mesh, {0.0f, 0.0f}, {length, 0.0f}, radius, color);
      else TaperedCapsule(mesh, length, radius, endRadius, color);
      break;
    case Type::Arc:
      Shapes::Arc(mesh, centre, radius - width, radius, startAngle, endAngle, color);
      break;
    case Type::Line:
      Shapes::Polyline(mesh, points, StrokeStyle::Solid(width, color));
      break;
    case Type::BoundingBox:
      break;
  }
}

void Attachment::TransformedOutline(const Affine2& boneToSpace, std::vector<Vector2>& out) const {
  out.clear();
  if (type != Type::Polygon && type != Type::BoundingBox) return;
  for (const Vector2 p : points) out.push_back(boneToSpace.Apply(p));
}

}  // namespace engine
