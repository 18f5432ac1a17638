#pragma once

#include <string>
#include <vector>

#include "engine/math/vector2.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

// A finished vector drawing for the UI: coloured triangles in its own box from (0, 0) to `size`
// (canvas units, y up). `size` is its natural size (what SpriteImage::SetNativeSize gives).
struct VectorSprite {
  // Tells drawings apart in logs and tests.
  std::string name;
  Vector2 size;
  // Three vertices per triangle.
  std::vector<Vertex> triangles;
};

}  // namespace engine
