#include "engine/render/null_render_backend.hpp"

#include <utility>

namespace engine {

void NullRenderBackend::BeginFrame(Color clear) {
  current_.clear = clear;
  current_.triangleCalls = 0;
  current_.triangles = 0;
  current_.texts.clear();
}

void NullRenderBackend::DrawTriangles(std::span<const Vertex> pixelVertices) {
  ++current_.triangleCalls;
  current_.triangles += pixelVertices.size() / 3;
}

void NullRenderBackend::DrawText(const TextRun& pixelRun) { current_.texts.push_back(pixelRun.text); }

void NullRenderBackend::EndFrame() {
  ++frames_;
  totalTriangles_ += current_.triangles;
  totalTexts_ += current_.texts.size();
  // Swapping keeps both frames' string storage alive for reuse.
  std::swap(current_, last_);
}

bool NullRenderBackend::SaveScreenshot(const std::string& path, std::string& error) {
  error = "cannot save " + path + ": the null renderer keeps no pixels; use the offscreen renderer";
  return false;
}

}  // namespace engine
