#pragma once

#include <climits>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

// One camera as the renderer sees it: what it looks at, which world items it draws and when.
struct RenderCamera {
  CameraView view;                 // its output size is replaced by the backend's at draw time
  Color background = Color::Black();
  bool clear = true;               // fill the output with `background` before drawing
  int minLayer = INT_MIN;          // world items with minLayer <= layer <= maxLayer are drawn
  int maxLayer = INT_MAX;
  int depth = 0;                   // lower depth draws first; equal depths keep list order
};

// What the last Render() sent to the backend.
struct RenderStats {
  std::size_t cameras = 0;
  std::size_t triangleCalls = 0;  // DrawTriangles calls (after batching)
  std::size_t triangles = 0;
  std::size_t culledTriangles = 0;  // world triangles left out because they fall wholly off the output
  std::size_t textRuns = 0;
  std::size_t culledItems = 0;  // world triangle items a camera skipped: none of them in its view
};

// Turns a sorted DrawList into backend calls: for each camera in depth order, its world items
// projected to pixels, then every screen item once on top. Reuses its buffers between frames.
class Renderer {
 public:
  // Draws one whole frame (BeginFrame .. EndFrame) on `backend`. `list` must be sorted
  // (DrawList::Sort). The frame starts cleared to the first camera's background when it
  // clears, black otherwise; later clearing cameras paint their background over what is there.
  void Render(const DrawList& list, std::span<const RenderCamera> cameras, RenderBackend& backend);
  // Counts from the last Render().
  const RenderStats& LastStats() const { return stats_; }

 private:
  void DrawCamera(const DrawList& list, const RenderCamera& camera, PixelSize output, RenderBackend& backend);
  void DrawScreenItems(const DrawList& list, RenderBackend& backend);
  void Flush(RenderBackend& backend);

  std::vector<Vertex> batch_;
  std::vector<std::size_t> cameraOrder_;
  TextRun textScratch_;
  RenderStats stats_;
};

}  // namespace engine
