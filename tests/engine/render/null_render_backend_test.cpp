/*
 * Feeds hand-made frames to the backend that draws nothing and reads back its counters, both while
 * a frame is open and after it ends. A second test checks that asking it for a screenshot fails
 * with a message that names the offscreen renderer.
 */
#include "engine/render/null_render_backend.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(RenderNullBackend, CountsWhatEachFrameDrew) {
  NullRenderBackend backend({300, 400});
  EXPECT_EQ(backend.OutputSize(), (PixelSize{300, 400}));
  const std::vector<Vertex> twoTriangles(6);
  // Reused for each text with `run.text` overwritten, so the "Checkpoint!" check below passes only
  // if the backend keeps its own copy of the string.
  TextRun run;

  backend.BeginFrame(Color::White());
  backend.DrawTriangles(twoTriangles);
  backend.DrawTriangles(twoTriangles);
  run.text = "Checkpoint!";
  backend.DrawText(run);
  backend.EndFrame();

  backend.BeginFrame(Color::Black());
  backend.DrawTriangles(twoTriangles);
  run.text = "No Ammo!";
  backend.DrawText(run);
  run.text = "HEADSHOT!";
  backend.DrawText(run);
  // Nothing of an unfinished frame shows in the "last frame" numbers.
  EXPECT_EQ(backend.LastTriangles(), 4u);
  EXPECT_EQ(backend.LastTexts(), (std::vector<std::string>{"Checkpoint!"}));
  backend.EndFrame();

  EXPECT_EQ(backend.FrameCount(), 2u);
  EXPECT_EQ(backend.LastClearColor(), Color::Black());
  EXPECT_EQ(backend.LastTriangleCalls(), 1u);
  EXPECT_EQ(backend.LastTriangles(), 2u);
  // Totals span both frames: 2 + 2 + 2 triangles and 1 + 2 texts, while the Last numbers cover the
  // second frame alone.
  EXPECT_EQ(backend.TotalTriangles(), 6u);
  EXPECT_EQ(backend.TotalTextRuns(), 3u);
  EXPECT_EQ(backend.LastTexts(), (std::vector<std::string>{"No Ammo!", "HEADSHOT!"}));

  backend.SetOutputSize({1080, 1920});
  EXPECT_EQ(backend.OutputSize(), (PixelSize{1080, 1920}));
}

TEST(RenderNullBackend, ScreenshotsPointToTheOffscreenRenderer) {
  NullRenderBackend backend;
  std::string error;
  EXPECT_FALSE(backend.SaveScreenshot("/tmp/shot.png", error));
  EXPECT_NE(error.find("null renderer keeps no pixels"), std::string::npos) << error;
  EXPECT_NE(error.find("offscreen renderer"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
