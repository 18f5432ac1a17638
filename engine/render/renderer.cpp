#include "engine/render/renderer.hpp"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

// True when the triangle lies wholly beyond one edge of the output, so it would colour nothing.
bool OutsideOutput(Vector2 a, Vector2 b, Vector2 c, PixelSize output) {
  const float w = static_cast<float>(output.width);
  const float h = static_cast<float>(output.height);
  return (a.x < 0.0f && b.x < 0.0f && c.x < 0.0f) || (a.x > w && b.x > w && c.x > w) ||
         (a.y < 0.0f && b.y < 0.0f && c.y < 0.0f) || (a.y > h && b.y > h && c.y > h);
}

}  // namespace

void Renderer::Render(const DrawList& list, std::span<const RenderCamera> cameras, RenderBackend& backend) {
  stats_ = {};
  batch_.clear();
  const PixelSize output = backend.OutputSize();

  cameraOrder_.resize(cameras.size());
  std::iota(cameraOrder_.begin(), cameraOrder_.end(), std::size_t{0});
  // By depth, then as given. A plain sort with the index as the tie-break keeps that order
  // without the buffer a stable sort takes from the heap on every frame.
  std::sort(cameraOrder_.begin(), cameraOrder_.end(), [&](std::size_t a, std::size_t b) {
    if (cameras[a].depth != cameras[b].depth) return cameras[a].depth < cameras[b].depth;
    return a < b;
  });

  const RenderCamera* first = cameras.empty() ? nullptr : &cameras[cameraOrder_.front()];
  backend.BeginFrame(first != nullptr && first->clear ? first->background : Color::Black());
  for (const std::size_t index : cameraOrder_) {
    const RenderCamera& camera = cameras[index];
    // The first camera's clear is the frame's own; later ones have to paint it.
    if (camera.clear && &camera != first && camera.background.a > 0.0f) {
      const float w = static_cast<float>(output.width);
      const float h = static_cast<float>(output.height);
      const Color c = camera.background;
      for (const Vector2 p : {Vector2{0, 0}, Vector2{w, 0}, Vector2{w, h}, Vector2{0, 0}, Vector2{w, h}, Vector2{0, h}}) {
        batch_.push_back({p, c});
      }
    }
    DrawCamera(list, camera, output, backend);
    ++stats_.cameras;
  }
  DrawScreenItems(list, backend);
  backend.EndFrame();
}

void Renderer::DrawCamera(const DrawList& list, const RenderCamera& camera, PixelSize output, RenderBackend& backend) {
  CameraView view = camera.view;
  view.output = output;
  const Affine2 toPixels = view.WorldToPixelTransform();
  const float ppu = view.PixelsPerUnit();
  const WorldRect seen = view.VisibleRect();
  auto outOfView = [&](const DrawItem& item) {
    return ppu > 0.0f &&
           (item.max.x < seen.min.x || item.min.x > seen.max.x || item.max.y < seen.min.y || item.min.y > seen.max.y);
  };
  for (const DrawItem& item : list.items()) {
    // Sorted lists keep every world item ahead of the screen ones.
    if (item.space != DrawSpace::World) break;
    if (item.layer < camera.minLayer || item.layer > camera.maxLayer) continue;
    if (item.kind == DrawItem::Kind::Triangles) {
      // Triangles wholly beside the view would colour no pixel.
      if (outOfView(item)) {
        ++stats_.culledItems;
        continue;
      }
      const auto source = std::span(list.vertices()).subspan(item.first, item.count);
      for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
        const Vertex a{toPixels.Apply(source[i].position), source[i].color};
        const Vertex b{toPixels.Apply(source[i + 1].position), source[i + 1].color};
        const Vertex c{toPixels.Apply(source[i + 2].position), source[i + 2].color};
        if (OutsideOutput(a.position, b.position, c.position, output)) {
          ++stats_.culledTriangles;
          continue;
        }
        batch_.push_back(a);
        batch_.push_back(b);
        batch_.push_back(c);
      }
      continue;
    }
    Flush(backend);
    const TextRun& run = list.texts()[item.first];
    // Copy-assign into a kept run so the string's storage is reused frame to frame.
    textScratch_ = run;
    textScratch_.position = toPixels.Apply(run.position);
    textScratch_.size = run.size * ppu;
    backend.DrawText(textScratch_);
    ++stats_.textRuns;
  }
  Flush(backend);
}

void Renderer::DrawScreenItems(const DrawList& list, RenderBackend& backend) {
  for (const DrawItem& item : list.items()) {
    if (item.space != DrawSpace::Screen) continue;
    if (item.kind == DrawItem::Kind::Triangles) {
      const auto source = std::span(list.vertices()).subspan(item.first, item.count);
      batch_.insert(batch_.end(), source.begin(), source.end());
      continue;
    }
    Flush(backend);
    backend.DrawText(list.texts()[item.first]);
    ++stats_.textRuns;
  }
  Flush(backend);
}

void Renderer::Flush(RenderBackend& backend) {
  if (batch_.empty()) return;
  backend.DrawTriangles(batch_);
  ++stats_.triangleCalls;
  stats_.triangles += batch_.size() / 3;
  batch_.clear();
}

}  // namespace engine
