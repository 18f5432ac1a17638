#pragma once

#include <span>
#include <string>

#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

// Output size in pixels.
struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// Consumes a frame's draw calls, already projected to pixels (origin top-left, y down).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Current output size in pixels (follows window resizes).
  virtual PixelSize OutputSize() const = 0;
  // Starts a frame by clearing to `clear`.
  virtual void BeginFrame(Color clear) = 0;
  // Fills triangles given in pixels; the count is a multiple of 3.
  virtual void DrawTriangles(std::span<const Vertex> pixelVertices) = 0;
  // Draws one text run whose position and size are in pixels.
  virtual void DrawText(const TextRun& pixelRun) = 0;
  // Ends the frame (presents it on a window).
  virtual void EndFrame() = 0;
  // Writes the last finished frame as a PNG; false with `error` set when it cannot.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace engine
