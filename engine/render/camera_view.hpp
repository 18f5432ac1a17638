#pragma once

#include "engine/math/affine2.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

// An axis-aligned rectangle in world units (y up).
struct WorldRect {
  Vector2 min;
  Vector2 max;

  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  // True when `p` lies inside or on the border.
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// What an orthographic camera sees and where it lands on the output. World is y up; pixels
// have their origin at the top-left corner of the output and y down. No rotation.
struct CameraView {
  Vector2 centre;                 // world point at the middle of the output
  float orthographicSize = 5.5f;  // half the visible height, world units
  PixelSize output{540, 960};     // output size in pixels; its aspect sets the visible width

  // Output pixels per world unit; 0 when the size or the output is empty.
  float PixelsPerUnit() const;
  // Width over height of the output; 0 when the output has no height.
  float Aspect() const;
  // World point -> pixel position (fractional; pixel (0,0)'s top-left corner is 0,0).
  Vector2 WorldToPixel(Vector2 world) const;
  // Pixel position -> world point; the centre when the view is empty (PixelsPerUnit() == 0).
  Vector2 PixelToWorld(Vector2 pixel) const;
  // The same mapping as WorldToPixel, as a transform to hand to tessellation or projection.
  Affine2 WorldToPixelTransform() const;
  // The part of the world the output shows.
  WorldRect VisibleRect() const;
};

}  // namespace engine
