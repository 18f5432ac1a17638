/*
 * Drives the frame statistics panel in two ways. The fixture's tests queue keys on a headless
 * engine, step it and look for the panel in the frame's draw list. The plain tests feed an overlay
 * directly, with samples to check its averages or with a draw list to check where it is placed.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/input.hpp"
#include "engine/render/frame_stats_overlay.hpp"
#include "engine/render/null_render_backend.hpp"
#include "support/engine_fixture.hpp"

using engine::FrameSample;
using engine::FrameStatsOverlay;

namespace {

// Recognises the panel by its layer alone, so nothing else drawn in these tests may use kLayer.
bool ShowsPanel(const engine::DrawList& list) {
  return std::any_of(list.items().begin(), list.items().end(),
                     [](const engine::DrawItem& item) { return item.layer == FrameStatsOverlay::kLayer; });
}

// Compares whole lines, so the padding inside an expected line counts as well.
bool HasLine(const FrameStatsOverlay& overlay, const std::string& text) {
  return std::find(overlay.lines().begin(), overlay.lines().end(), text) != overlay.lines().end();
}

}  // namespace

class FrameStatsOverlayKeys : public testing_support::EngineFixture {
 protected:
  FrameStatsOverlayKeys() { engine.SetRenderBackend(&backend); }
  // Down and up go into separate frames, so the key is released again before the next Press and
  // that one counts as a new press.
  void Press(engine::KeyCode key) {
    engine.input().QueueKeyDown(key);
    Step();
    engine.input().QueueKeyUp(key);
    Step();
  }
  engine::NullRenderBackend backend;
};

TEST_F(FrameStatsOverlayKeys, F3ShowsAndHidesThePanel) {
  Step();
  EXPECT_FALSE(engine.statsOverlay().visible());
  EXPECT_FALSE(ShowsPanel(engine.drawList()));
  Press(engine::KeyCode::F3);
  EXPECT_TRUE(engine.statsOverlay().visible());
  EXPECT_TRUE(ShowsPanel(engine.drawList()));
  Step();
  EXPECT_TRUE(engine.statsOverlay().visible()) << "holding or releasing the key changes nothing";
  Press(engine::KeyCode::F3);
  EXPECT_FALSE(engine.statsOverlay().visible());
  EXPECT_FALSE(ShowsPanel(engine.drawList()));
}

TEST_F(FrameStatsOverlayKeys, OtherKeysLeaveItAlone) {
  Press(engine::KeyCode::F2);
  Press(engine::KeyCode::Escape);
  EXPECT_FALSE(engine.statsOverlay().visible());
}

TEST(FrameStatsOverlay, ShowsHalfASecondsAverages) {
  FrameSample sample;
  sample.totalMs = 10.0;
  sample.sectionMs = {4.0, 1.0, 2.0, 0.5, 1.5, 1.0};
  sample.allocations = 3;
  sample.triangles = 900;
  FrameStatsOverlay overlay;
  // 29 frames of 1/60 s make about 0.483 s, so no averages are shown yet.
  for (int i = 0; i < 29; ++i) overlay.Record(sample, 1.0 / 60.0);
  EXPECT_EQ(overlay.lines(), std::vector<std::string>{"measuring..."}) << "29 frames are short of half a second";
  FrameSample slow = sample;
  slow.totalMs = 40.0;
  slow.sectionMs[0] = 34.0;
  // The thirtieth frame completes the half second: (29 * 10 + 40) / 30 = 11 ms for the frame and
  // (29 * 4 + 34) / 30 = 5 ms for logic, while the worst keeps the single 40.
  overlay.Record(slow, 1.0 / 60.0);
  EXPECT_TRUE(HasLine(overlay, "60 fps"));
  EXPECT_TRUE(HasLine(overlay, "frame 11.00 ms (worst 40.00)"));
  EXPECT_TRUE(HasLine(overlay, "  logic       5.00 ms"));
  EXPECT_TRUE(HasLine(overlay, "  particles   0.50 ms"));
  EXPECT_TRUE(HasLine(overlay, "triangles 900"));
}

TEST(FrameStatsOverlay, ThePanelSitsInsideTheBottomLeftCorner) {
  for (const engine::PixelSize size : {engine::PixelSize{540, 960}, engine::PixelSize{320, 480}}) {
    FrameStatsOverlay overlay;
    // A new overlay starts hidden, so it is switched on before it is submitted.
    overlay.Toggle();
    engine::DrawList list;
    overlay.Submit(list, size);
    ASSERT_FALSE(list.vertices().empty());
    for (const engine::Vertex& v : list.vertices()) {
      EXPECT_GE(v.position.x, 0.0f);
      EXPECT_LE(v.position.x, static_cast<float>(size.width));
      // Pixel y grows downwards, so the lower half is where y is at least half the height.
      EXPECT_GE(v.position.y, size.height / 2.0f) << "lower half of " << size.height;
      EXPECT_LE(v.position.y, static_cast<float>(size.height));
    }
    const auto leftmost = std::min_element(list.vertices().begin(), list.vertices().end(), [](auto& a, auto& b) {
      return a.position.x < b.position.x;
    });
    EXPECT_LT(leftmost->position.x, size.width / 10.0f) << "against the left edge of " << size.width;
    ASSERT_FALSE(list.texts().empty());
    // Text runs are kept apart from the vertices, so they need a check of their own; position.y
    // plus size must still fit on the screen.
    for (const engine::TextRun& run : list.texts()) {
      EXPECT_GE(run.position.y, size.height / 2.0f);
      EXPECT_LE(run.position.y + run.size, static_cast<float>(size.height));
    }
  }
}
