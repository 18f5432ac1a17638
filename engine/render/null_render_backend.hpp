#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/render_backend.hpp"

namespace engine {

// A backend that draws nothing and counts what it was given, for headless runs and tests.
// "Last frame" means the last frame that reached EndFrame.
class NullRenderBackend final : public RenderBackend {
 public:
  // Pretends to have an output of `size` pixels.
  explicit NullRenderBackend(PixelSize size = {540, 960}) : size_(size) {}

  // Changes the pretend output size, as a window resize would.
  void SetOutputSize(PixelSize size) { size_ = size; }

  PixelSize OutputSize() const override { return size_; }
  void BeginFrame(Color clear) override;
  void DrawTriangles(std::span<const Vertex> pixelVertices) override;
  void DrawText(const TextRun& pixelRun) override;
  void EndFrame() override;
  // Always false: there are no pixels to save.
  bool SaveScreenshot(const std::string& path, std::string& error) override;

  // Frames finished so far.
  std::size_t FrameCount() const { return frames_; }
  // Triangles and text runs over every frame so far.
  std::size_t TotalTriangles() const { return totalTriangles_; }
  std::size_t TotalTextRuns() const { return totalTexts_; }
  // The last finished frame's clear colour, DrawTriangles calls, triangles and text strings.
  Color LastClearColor() const { return last_.clear; }
  std::size_t LastTriangleCalls() const { return last_.triangleCalls; }
  std::size_t LastTriangles() const { return last_.triangles; }
  const std::vector<std::string>& LastTexts() const { return last_.texts; }

 private:
  struct Frame {
    Color clear = Color::Black();
    std::size_t triangleCalls = 0;
    std::size_t triangles = 0;
    std::vector<std::string> texts;  // while drawing, the first textCount are this frame's
    std::size_t textCount = 0;
  };

  PixelSize size_;
  Frame current_;
  Frame last_;
  std::size_t frames_ = 0;
  std::size_t totalTriangles_ = 0;
  std::size_t totalTexts_ = 0;
};

}  // namespace engine
