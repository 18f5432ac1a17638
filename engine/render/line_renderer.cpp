/*
 * Rebuilds a line's triangles on each Submit from its points, strokes and markers. Glow, core and
 * markers are appended in that order to one buffer and handed over as a single draw item, so their
 * layering rests on the order of the calls and not on sort keys.
 */
#include "engine/render/line_renderer.hpp"

#include <algorithm>
#include <cstddef>

#include <spdlog/spdlog.h>

namespace engine {

namespace {

// A stroke that tapers to zero at one end still counts as having width.
bool HasWidth(const StrokeStyle& style) { return style.startWidth > 0.0f || style.endWidth > 0.0f; }

// The style is taken by value, so fading it leaves the renderer's stored glow unchanged.
StrokeStyle Faded(StrokeStyle style, float alphaFactor) {
  style.startColor.a *= alphaFactor;
  style.endColor.a *= alphaFactor;
  return style;
}

StrokeStyle Narrowed(StrokeStyle style, float widthFactor) {
  style.startWidth *= widthFactor;
  style.endWidth *= widthFactor;
  return style;
}

void AddMarker(std::vector<Vertex>& out, const LineMarker& marker, Vector2 at) {
  const float half = 0.5f * marker.size;
  // Negating the comparison also rejects a NaN size, which a test for half <= 0 would let through.
  if (!(half > 0.0f)) return;
  switch (marker.shape) {
    case LineMarker::Shape::Diamond: {
      const Vector2 corners[4] = {{at.x + half, at.y}, {at.x, at.y + half}, {at.x - half, at.y}, {at.x, at.y - half}};
      Shapes::Polygon(out, corners, marker.color);
      break;
    }
    case LineMarker::Shape::Circle:
      Shapes::Circle(out, at, half, marker.color);
      break;
  }
}

}  // namespace

// The clamp comes before the cast, as a negative int would become a huge size_t.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector2 position) {
  if (index < 0 || index >= positionCount()) {
    spdlog::debug("line {}: no point {} to set (it has {})", gameObject().name(), index, positionCount());
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector2 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::Submit(DrawList& list) {
  vertices_.clear();
  // The glow is two bands: the full width at half strength with the inner half at full
  // strength over it, which reads as a soft edge without a per-vertex falloff across the band.
  if (HasWidth(glow_)) {
    // A glow 0.4 wide with alpha 0.6 becomes a 0.4 band at alpha 0.3, then a 0.2 band at 0.6 on
    // top.
    Shapes::Polyline(vertices_, positions_, Faded(glow_, 0.5f));
    Shapes::Polyline(vertices_, positions_, Narrowed(glow_, 0.5f));
  }
  if (HasWidth(stroke_)) Shapes::Polyline(vertices_, positions_, stroke_);
  // Shrinking the line leaves its markers in place, so each index is checked against the current
  // point count.
  for (const LineMarker& marker : markers_)
    if (marker.point >= 0 && marker.point < positionCount())
      AddMarker(vertices_, marker, positions_[static_cast<std::size_t>(marker.point)]);
  // When nothing was built the span is empty and AddTriangles adds no item.
  list.AddTriangles(DrawSpace::World, sortingLayer(), sortingOrder(), vertices_);
}

}  // namespace engine
