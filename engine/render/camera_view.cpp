/*
 * Maps between world units and output pixels, using one scale for both axes and flipping y.
 */
#include "engine/render/camera_view.hpp"

namespace engine {

float CameraView::PixelsPerUnit() const {
  // Written as a negated test so that a NaN size also gives 0.
  if (!(orthographicSize > 0.0f) || output.height <= 0) return 0.0f;
  // The defaults give 960 / (2 * 5.5), about 87.3 pixels per unit.
  return static_cast<float>(output.height) / (2.0f * orthographicSize);
}

float CameraView::Aspect() const {
  return output.height > 0 ? static_cast<float>(output.width) / static_cast<float>(output.height) : 0.0f;
}

Affine2 CameraView::WorldToPixelTransform() const {
  const float ppu = PixelsPerUnit();
  const Vector2 middle{0.5f * static_cast<float>(output.width), 0.5f * static_cast<float>(output.height)};
  // x' = (x - cx) * ppu + w/2, y' = h/2 - (y - cy) * ppu
  return {ppu, 0.0f, 0.0f, -ppu, {middle.x - centre.x * ppu, middle.y + centre.y * ppu}};
}

Vector2 CameraView::WorldToPixel(Vector2 world) const { return WorldToPixelTransform().Apply(world); }

Vector2 CameraView::PixelToWorld(Vector2 pixel) const {
  const float ppu = PixelsPerUnit();
  // Avoids dividing by a zero scale.
  if (ppu <= 0.0f) return centre;
  return {centre.x + (pixel.x - 0.5f * static_cast<float>(output.width)) / ppu,
          centre.y - (pixel.y - 0.5f * static_cast<float>(output.height)) / ppu};
}

WorldRect CameraView::VisibleRect() const {
  // With the defaults the half width is 5.5 * 540 / 960, about 3.09 units.
  const Vector2 half{orthographicSize * Aspect(), orthographicSize};
  return {centre - half, centre + half};
}

}  // namespace engine
