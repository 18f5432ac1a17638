#pragma once

#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/shapes.hpp"

namespace engine {

// A small shape drawn centred on one point of a LineRenderer, on top of the line.
struct LineMarker {
  enum class Shape { Diamond, Circle };
  int point = 0;       // index into the line's points; markers past the last point are not drawn
  float size = 0.1f;   // corner to corner (diamond) or diameter (circle), world units
  Color color = Color::White();
  Shape shape = Shape::Diamond;
};

// Draws a polyline through points given in world space by code (the object's transform does
// not move them). The core stroke's width and colour run from start to end along the line;
// an optional glow is a wider, translucent band drawn under the core with the same fade; markers
// sit on chosen points. Switched on and off with the component's enabled flag. Reuses its
// buffers, so a warm line does not allocate while its point count stays within what it had.
class LineRenderer : public Graphic {
 public:
  // Number of points; fewer than two distinct points draw nothing.
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows or shrinks the point list (negative counts as 0); new points sit at the origin.
  void SetPositionCount(int count);
  // Point `index` in world units; an index outside 0..positionCount-1 is ignored (debug log).
  void SetPosition(int index, Vector2 position);
  // Point `index`, or the origin for an index out of range.
  Vector2 GetPosition(int index) const;

  // The core stroke: widths in world units, colours at the first and the last point.
  const StrokeStyle& stroke() const { return stroke_; }
  void SetStroke(const StrokeStyle& stroke) { stroke_ = stroke; }
  // The glow band under the core; widths of 0 (the default) mean no glow. Its outer half is
  // drawn at half the given alpha, so the band's edge falls off softly.
  const StrokeStyle& glow() const { return glow_; }
  void SetGlow(const StrokeStyle& glow) { glow_ = glow; }
  // Markers drawn over the line; edit freely (capacity is kept when cleared).
  std::vector<LineMarker>& markers() { return markers_; }
  const std::vector<LineMarker>& markers() const { return markers_; }

  void Submit(DrawList& list) override;

 private:
  std::vector<Vector2> positions_;
  StrokeStyle stroke_;
  StrokeStyle glow_{0.0f, 0.0f, Color::White(), Color::White()};
  std::vector<LineMarker> markers_;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
