#pragma once

#include <span>
#include <vector>

#include "engine/math/affine2.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

// How a line or polyline is stroked: width and colour go linearly from start to end along
// the line's length (a trail thins and fades toward its tail, an aim line toward its tip).
struct StrokeStyle {
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  Color startColor = Color::White();
  Color endColor = Color::White();

  // The same width and colour along the whole line.
  static constexpr StrokeStyle Solid(float width, Color color) { return {width, width, color, color}; }
};

// Tessellates vector shapes into filled triangles. Every function APPENDS to `out` (three
// vertices per triangle, nothing when the input is degenerate) and applies `transform` to each
// point after building the shape in its local frame. Angles are degrees, counter-clockwise from
// +x in a y-up frame. `segments` 0 picks a count from the transformed size (see SegmentsFor).
class Shapes {
 public:
  // Chord error the automatic segment counts allow, in world units (about a third of a pixel
  // with the running camera). Screen-space callers pass SegmentsFor(radius, kPixelTolerance).
  static constexpr float kWorldTolerance = 0.004f;
  static constexpr float kPixelTolerance = 0.5f;
  static constexpr int kMinSegments = 8;
  static constexpr int kMaxSegments = 48;

  // Segments a full circle of `radius` needs so no chord strays more than `tolerance` from it
  // (same units for both), clamped to kMinSegments..kMaxSegments.
  static int SegmentsFor(float radius, float tolerance = kWorldTolerance);

  // A simple polygon (no self-crossings), either winding: fan when convex, ear clipping
  // otherwise. n points give n-2 triangles; fewer than 3 points add nothing.
  static void Polygon(std::vector<Vertex>& out, std::span<const Vector2> points, Color color,
                      const Affine2& transform = Affine2::Identity());

  // A filled circle.
  static void Circle(std::vector<Vertex>& out, Vector2 centre, float radius, Color color,
                     const Affine2& transform = Affine2::Identity(), int segments = 0);

  // A filled axis-aligned ellipse with half-widths `radii` (in the local frame).
  static void Ellipse(std::vector<Vertex>& out, Vector2 centre, Vector2 radii, Color color,
                      const Affine2& transform = Affine2::Identity(), int segments = 0);

  // A stadium around the segment a-b with rounded ends; a == b gives a circle.
  static void Capsule(std::vector<Vertex>& out, Vector2 a, Vector2 b, float radius, Color color,
                      const Affine2& transform = Affine2::Identity(), int segments = 0);

  // A straight stroke from a to b: one quad (two triangles), flat ends.
  static void Line(std::vector<Vertex>& out, Vector2 a, Vector2 b, const StrokeStyle& style,
                   const Affine2& transform = Affine2::Identity());

  // A stroke through `points` with mitred joins (two triangles per segment, no gaps);
  // repeated points are skipped, fewer than two distinct points add nothing.
  static void Polyline(std::vector<Vertex>& out, std::span<const Vector2> points, const StrokeStyle& style,
                       const Affine2& transform = Affine2::Identity());

  // A rectangle from `min` to `max` with corners rounded by `radius` (clamped to half the
  // shorter side; 0 gives a plain two-triangle rectangle).
  static void RoundedRect(std::vector<Vertex>& out, Vector2 min, Vector2 max, float radius, Color color,
                          const Affine2& transform = Affine2::Identity(), int cornerSegments = 0);

  // A quad with one colour per corner, corners in order around the quad; four triangles meet
  // at a centre carrying the average colour, so the blend has no diagonal bias.
  static void GradientQuad(std::vector<Vertex>& out, const Vector2 (&corners)[4], const Color (&colors)[4],
                           const Affine2& transform = Affine2::Identity());

  // An axis-aligned rectangle blending from `bottom` (at min.y) to `top` (at max.y): two triangles.
  static void VerticalGradient(std::vector<Vertex>& out, Vector2 min, Vector2 max, Color bottom, Color top,
                               const Affine2& transform = Affine2::Identity());

  // A full ring between `innerRadius` and `outerRadius`; inner 0 gives a disc.
  static void Ring(std::vector<Vertex>& out, Vector2 centre, float innerRadius, float outerRadius, Color color,
                   const Affine2& transform = Affine2::Identity(), int segments = 0);

  // Part of a ring from `startDegrees` to `endDegrees` (end < start sweeps clockwise); a sweep
  // of 360 or more is a full ring. `segments` counts the arc's own pieces when given.
  static void Arc(std::vector<Vertex>& out, Vector2 centre, float innerRadius, float outerRadius,
                  float startDegrees, float endDegrees, Color color,
                  const Affine2& transform = Affine2::Identity(), int segments = 0);
};

}  // namespace engine
