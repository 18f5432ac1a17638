#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/frame_profile.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

// The developer's frame-time panel in the bottom-left corner: frames per second, the frame time
// split by section and heap allocations per frame, averaged over half a second so the figures
// can be read. Hidden until toggled.
class FrameStatsOverlay {
 public:
  // Real seconds each shown figure is averaged over.
  static constexpr double kWindowSeconds = 0.5;
  // Draw layer of the panel, above every screen item of the game.
  static constexpr int kLayer = 1 << 30;

  // Shows the panel when hidden, hides it when shown.
  void Toggle() { visible_ = !visible_; }
  bool visible() const { return visible_; }
  // Takes one finished frame and the real seconds it lasted.
  void Record(const FrameSample& sample, double realSeconds);
  // The panel's text lines as they would be drawn now.
  const std::vector<std::string>& lines() const { return lines_; }
  // Adds the panel (a dark box and its lines, screen space) to `list` when visible.
  void Submit(DrawList& list, PixelSize output) const;

 private:
  void Publish();

  bool visible_ = false;
  // The running window.
  int frames_ = 0;
  double seconds_ = 0.0;
  double totalMs_ = 0.0;
  double worstMs_ = 0.0;
  std::array<double, kFrameSections> sectionMs_{};
  long allocations_ = 0;
  std::size_t triangles_ = 0;
  std::vector<std::string> lines_ = {"measuring..."};
};

}  // namespace engine
