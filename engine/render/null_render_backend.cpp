#include "engine/render/null_render_backend.hpp"

#include <utility>

namespace engine {

void NullRenderBackend::BeginFrame(Color clear) {
  current_.clear = clear;
  current_.triangleCalls = 0;
  current_.triangles = 0;
  current_.textCount = 0;
}

void NullRenderBackend::DrawTriangles(std::span<const Vertex> pixelVertices) {
  ++current_.triangleCalls;
  current_.triangles += pixelVertices.size() / 3;
}

void NullRenderBackend::DrawText(const TextRun& pixelRun) {
  // Written over the strings this frame had last time, so steady text allocates nothing.
  if (current_.textCount < current_.texts.size()) {
    current_.texts[current_.textCount] = pixelRun.text;
  } else {
    current_.texts.push_back(pixelRun.text);
  }
  ++current_.textCount;
}

void NullRenderBackend::EndFrame() {
  ++frames_;
  current_.texts.resize(current_.textCount);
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
