/*
 * Works out the view's rect and the window-to-output scale once, in the constructor. The mapping
 * functions then scale a point to output pixels and subtract the rect's corner, without clamping.
 */
#include "engine/render/letterbox.hpp"

#include <cmath>
#include <cstdint>

namespace engine {

Letterbox::Letterbox(PixelSize view, PixelSize output, PixelSize window) : output_(output) {
  if (window.width > 0 && window.height > 0)
    pixelsPerPoint_ = {static_cast<float>(output.width) / static_cast<float>(window.width),
                       static_cast<float>(output.height) / static_cast<float>(window.height)};
  // With no usable shape there is no ratio to fit, so the view takes the whole output, negative
  // sizes becoming 0. Returning here also keeps zero out of the divisions below.
  if (view.width <= 0 || view.height <= 0 || output.width <= 0 || output.height <= 0) {
    rect_ = {0, 0, output.width > 0 ? output.width : 0, output.height > 0 ? output.height : 0};
    return;
  }
  // Cross-multiplied in 64 bits, so equal shapes compare equal and get no bars at all.
  const std::int64_t outputWide = std::int64_t{output.width} * view.height;
  const std::int64_t viewWide = std::int64_t{view.width} * output.height;
  if (outputWide > viewWide) {
    // A 1600x900 view in a 2000x900 output: 1,440,000 / 900 gives a width of 1600, leaving 200
    // pixels on each side.
    const int width = static_cast<int>(std::lround(static_cast<double>(viewWide) / view.height));
    rect_ = {(output.width - width) / 2, 0, width, output.height};
  } else if (outputWide < viewWide) {
    const int height = static_cast<int>(std::lround(static_cast<double>(outputWide) / view.width));
    rect_ = {0, (output.height - height) / 2, output.width, height};
  } else {
    rect_ = {0, 0, output.width, output.height};
  }
}

Vector2 Letterbox::WindowToView(Vector2 point) const {
  // With 2 pixels per point and a left bar of 200, window x 100 maps to 0 and x 50 to -100.
  return {point.x * pixelsPerPoint_.x - static_cast<float>(rect_.x), point.y * pixelsPerPoint_.y - static_cast<float>(rect_.y)};
}

Vector2 Letterbox::TouchToView(Vector2 normalised) const {
  return {normalised.x * static_cast<float>(output_.width) - static_cast<float>(rect_.x),
          normalised.y * static_cast<float>(output_.height) - static_cast<float>(rect_.y)};
}

}  // namespace engine
