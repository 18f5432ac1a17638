/*
 * Sums frame samples over a window of real time and, once it is full, turns them into text lines
 * that stay unchanged until the next window completes. Record feeds the sums and calls Publish,
 * which formats and then resets them. Submit only reads the finished lines, so drawing does not
 * affect the sums. Recording goes on while the panel is hidden, so showing it needs no fresh
 * window.
 */
#include "engine/render/frame_stats_overlay.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

constexpr float kTextPixels = 15.0f;
constexpr float kLineGap = 3.0f;
constexpr float kPadding = 8.0f;
constexpr float kMargin = 10.0f;
constexpr float kPanelWidth = 230.0f;

}  // namespace

void FrameStatsOverlay::Record(const FrameSample& sample, double realSeconds) {
  ++frames_;
  seconds_ += realSeconds;
  totalMs_ += sample.totalMs;
  worstMs_ = std::max(worstMs_, sample.totalMs);
  for (std::size_t i = 0; i < kFrameSections; ++i) sectionMs_[i] += sample.sectionMs[i];
  allocations_ += sample.allocations;
  // The triangle figure is the window's highest count, not a sum or an average.
  triangles_ = std::max(triangles_, sample.triangles);
  // Sixtieths of a second do not add up to exactly half a second.
  if (seconds_ + 1e-9 >= kWindowSeconds) Publish();
}

void FrameStatsOverlay::Publish() {
  // Record counts its frame before it calls here, so n is at least 1 and can be divided by.
  const double n = frames_;
  char text[96];
  lines_.clear();
  // Frames over summed time, not a mean of per-frame rates: 30 frames in 0.5 s give 60 fps.
  std::snprintf(text, sizeof text, "%.0f fps", seconds_ > 0.0 ? n / seconds_ : 0.0);
  lines_.emplace_back(text);
  std::snprintf(text, sizeof text, "frame %.2f ms (worst %.2f)", totalMs_ / n, worstMs_);
  lines_.emplace_back(text);
  for (std::size_t i = 0; i < kFrameSections; ++i) {
    std::snprintf(text, sizeof text, "  %-9s %6.2f ms", FrameProfile::SectionName(static_cast<FrameSection>(i)),
                  sectionMs_[i] / n);
    lines_.emplace_back(text);
  }
  if (FrameProfile::countsAllocations()) {
    std::snprintf(text, sizeof text, "allocs %.1f / frame", static_cast<double>(allocations_) / n);
  } else {
    std::snprintf(text, sizeof text, "allocs not counted");
  }
  lines_.emplace_back(text);
  std::snprintf(text, sizeof text, "triangles %zu", triangles_);
  lines_.emplace_back(text);
  // The next window starts from zero; time past the end of this one is not carried over.
  frames_ = 0;
  seconds_ = totalMs_ = worstMs_ = 0.0;
  sectionMs_.fill(0.0);
  allocations_ = 0;
  triangles_ = 0;
}

void FrameStatsOverlay::Submit(DrawList& list, PixelSize output) const {
  if (!visible_) return;
  const float lineHeight = kTextPixels + kLineGap;
  // The bottom edge is fixed, so more lines push the top up. One line needs 16 + 18 = 34 pixels,
  // so on an output 720 high the box runs from 676 to 710.
  const float height = kPadding * 2.0f + lineHeight * static_cast<float>(lines_.size());
  const float left = kMargin;
  const float bottom = static_cast<float>(output.height) - kMargin;
  const float top = bottom - height;
  const float right = left + kPanelWidth;
  // The panels' deep navy, see-through enough to keep the game visible behind it.
  const Color box = Color::FromHex(0x1D2340, 0.82f);
  const Vertex corners[6] = {{{left, top}, box},    {{right, top}, box},    {{right, bottom}, box},
                             {{left, top}, box},    {{right, bottom}, box}, {{left, bottom}, box}};
  list.AddTriangles(DrawSpace::Screen, kLayer, 0, corners);
  float y = top + kPadding;
  for (const std::string& line : lines_) {
    TextRun run;
    run.text = line;
    run.size = kTextPixels;
    run.position = {left + kPadding, y};
    run.pivot = {0.0f, 0.0f};
    run.color = Color::White();
    run.outline = Color::FromHex(0x0B0E1C);
    // Order 1 sorts the text after the box, which has order 0 in the same layer.
    list.AddText(DrawSpace::Screen, kLayer, 1, std::move(run));
    y += lineHeight;
  }
}

}  // namespace engine
