#pragma once

#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/graphic.hpp"

namespace engine {

// Draws a mesh of filled triangles given in its object's local space (build it with Shapes).
// The vertices are moved by the object's world transform and tinted by `color` each frame.
class ShapeRenderer : public Graphic {
 public:
  // The local-space triangles (three vertices each); edit freely.
  std::vector<Vertex>& mesh() { return mesh_; }
  const std::vector<Vertex>& mesh() const { return mesh_; }
  // Multiplies every vertex colour (alpha included).
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  void Submit(DrawList& list) override;
  bool WorldBounds(Vector2& min, Vector2& max) const override;

 private:
  std::vector<Vertex> mesh_;
  std::vector<Vertex> world_;
  Color color_ = Color::White();
};

}  // namespace engine
