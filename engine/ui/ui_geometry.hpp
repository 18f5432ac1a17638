#pragma once

#include <span>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

// Convex outlines, clipping and fans for UI images, in a rect's local units (y up). Outlines
// run counter-clockwise. Every function APPENDS to its output.
class UiGeometry {
 public:
  // A rectangle with corners rounded by `radius` (clamped to half the shorter side; 0 gives the
  // four corners), `cornerSegments` chords per corner (at least 1).
  static void RoundedRectOutline(std::vector<Vector2>& out, const UiRect& rect, float radius, int cornerSegments);
  // The ellipse inscribed in `rect` with `segments` chords (at least 3).
  static void EllipseOutline(std::vector<Vector2>& out, const UiRect& rect, int segments);

  // Cuts a convex polygon in place down to the side of the line through `point` that `normal`
  // points to (points with Dot(p - point, normal) >= 0 stay). `scratch` is reused storage.
  static void ClipToHalfPlane(std::vector<Vector2>& polygon, Vector2 point, Vector2 normal,
                              std::vector<Vector2>& scratch);
  // The part of a convex polygon inside the wedge at `centre` from `startDegrees` sweeping
  // `sweepDegrees` (negative sweeps clockwise; 360 or more keeps everything), appended to `pieces`
  // as convex polygons (one per quarter turn at most).
  static void ClipToWedge(std::span<const Vector2> polygon, Vector2 centre, float startDegrees, float sweepDegrees,
                          std::vector<std::vector<Vector2>>& pieces);

  // Fans a convex polygon into triangles coloured by height: `bottom` at `rect.min.y`, `top`
  // at `rect.max.y` (equal colours give a flat fill).
  static void FanConvex(std::vector<Vertex>& out, std::span<const Vector2> polygon, const UiRect& rect, Color bottom,
                        Color top);
  // The band between two outlines with matching points (inner[i] pairs with outer[i]).
  static void Band(std::vector<Vertex>& out, std::span<const Vector2> inner, std::span<const Vector2> outer,
                   Color color);
};

}  // namespace engine
