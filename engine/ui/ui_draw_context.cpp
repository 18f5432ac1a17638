/*
 * Gathers triangles in output pixels for one layer and order, and passes them to the draw list in
 * batches. Begin chooses the list and empties the batch; SetElement then sets the transform and
 * tint that AddLocalTriangles bakes into each vertex, so elements with different transforms can
 * share a batch. Triangles reach the list only through Flush, so one must follow the last element,
 * and a Begin before it discards them.
 */
#include "engine/ui/ui_draw_context.hpp"

#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

void UiDrawContext::Begin(DrawList& list, int layer, int order) {
  list_ = &list;
  layer_ = layer;
  order_ = order;
  pending_.clear();
}

void UiDrawContext::SetElement(const UiRect& rect, const Affine2& toPixels, Color tint) {
  rect_ = rect;
  toPixels_ = toPixels;
  tint_ = tint;
  // The length of each matrix column is the pixel distance covered by one local unit along that
  // axis, whatever the rotation: a column of (0, 2) gives 2.
  ppuX_ = std::hypot(toPixels.m00, toPixels.m10);
  ppuY_ = std::hypot(toPixels.m01, toPixels.m11);
}

void UiDrawContext::AddLocalTriangles(std::span<const Vertex> local) {
  const bool plain = tint_ == Color::White();
  auto toPixels = [&](const Vertex& v) {
    const Color c =
        plain ? v.color : Color{v.color.r * tint_.r, v.color.g * tint_.g, v.color.b * tint_.b, v.color.a * tint_.a};
    return Vertex{toPixels_.Apply(v.position), c};
  };
  if (!clip_) {
    for (const Vertex& v : local) pending_.push_back(toPixels(v));
    return;
  }
  // Clipping works on whole triangles, so one or two leftover vertices are dropped here.
  for (std::size_t i = 0; i + 2 < local.size(); i += 3) {
    const Vertex triangle[3] = {toPixels(local[i]), toPixels(local[i + 1]), toPixels(local[i + 2])};
    AddClipped(triangle);
  }
}

void UiDrawContext::AddClipped(const Vertex (&triangle)[3]) {
  const UiRect& box = *clip_;
  auto inside = [&](const Vertex& v) { return box.Contains(v.position); };
  if (inside(triangle[0]) && inside(triangle[1]) && inside(triangle[2])) {
    pending_.insert(pending_.end(), std::begin(triangle), std::end(triangle));
    return;
  }
  // Cut by the four edges in turn; a triangle cut by four lines keeps at most seven corners.
  std::array<Vertex, 8> a{triangle[0], triangle[1], triangle[2]};
  std::array<Vertex, 8> b{};
  std::size_t count = 3;
  // Each edge as (axis, limit, keep the side above the limit).
  const struct {
    int axis;
    float limit;
    bool above;
  } edges[4] = {{0, box.min.x, true}, {0, box.max.x, false}, {1, box.min.y, true}, {1, box.max.y, false}};
  // Each pass reads the polygon in a and writes the part on the kept side of one edge to b, which
  // becomes the next pass's input.
  for (const auto& edge : edges) {
    auto distance = [&](const Vertex& v) {
      const float at = edge.axis == 0 ? v.position.x : v.position.y;
      return edge.above ? at - edge.limit : edge.limit - at;
    };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const Vertex& p = a[i];
      const Vertex& q = a[(i + 1) % count];
      const float dp = distance(p);
      const float dq = distance(q);
      if (dp >= 0.0f) b[kept++] = p;
      // The ends lie on opposite sides, so dp - dq cannot be zero. With dp = 3 and dq = -1, t is
      // 0.75 and the new corner sits three quarters of the way to q.
      if ((dp >= 0.0f) != (dq >= 0.0f)) {
        const float t = dp / (dp - dq);
        b[kept++] = {p.position + (q.position - p.position) * t, Color::Lerp(p.color, q.color, t)};
      }
    }
    count = kept;
    a = b;
    if (count < 3) return;
  }
  // The cut polygon is still convex, so a fan from corner 0 covers it: five corners give three
  // triangles.
  for (std::size_t i = 1; i + 1 < count; ++i) pending_.insert(pending_.end(), {a[0], a[i], a[i + 1]});
}

void UiDrawContext::AddText(const TextRun& pixelRun) {
  if (clip_ && !clip_->Contains(pixelRun.position)) return;
  // Text breaks the triangle batch, so what came before is handed over first to keep the order.
  Flush();
  list_->AddText(DrawSpace::Screen, layer_, order_, pixelRun);
}

void UiDrawContext::Flush() {
  if (list_ != nullptr && !pending_.empty()) list_->AddTriangles(DrawSpace::Screen, layer_, order_, pending_);
  pending_.clear();
}

}  // namespace engine
