#include "engine/render/renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/null_render_backend.hpp"

namespace engine {
namespace {

// Keeps every call so tests can check what reached the backend and in which order.
class RecordingBackend final : public RenderBackend {
 public:
  struct Call {
    enum class Kind { Begin, Triangles, Text, End } kind;
    Color clear;
    std::vector<Vertex> vertices;
    TextRun run;
  };

  PixelSize size{500, 1000};
  std::vector<Call> calls;

  PixelSize OutputSize() const override { return size; }
  void BeginFrame(Color clear) override { calls.push_back({Call::Kind::Begin, clear, {}, {}}); }
  void DrawTriangles(std::span<const Vertex> v) override {
    calls.push_back({Call::Kind::Triangles, {}, {v.begin(), v.end()}, {}});
  }
  void DrawText(const TextRun& run) override { calls.push_back({Call::Kind::Text, {}, {}, run}); }
  void EndFrame() override { calls.push_back({Call::Kind::End, {}, {}, {}}); }
  bool SaveScreenshot(const std::string&, std::string& error) override {
    error = "recording only";
    return false;
  }

  // One letter per call: B, T (triangles), X (text), E.
  std::string Trace() const {
    std::string s;
    for (const Call& c : calls) s += "BTXE"[static_cast<int>(c.kind)];
    return s;
  }
};

// A triangle whose first corner sits at `at` and whose colour's red channel tags it.
std::vector<Vertex> Marker(Vector2 at, float tag) {
  const Color c{tag, 0, 0, 1};
  return {{at, c}, {at + Vector2{1, 0}, c}, {at + Vector2{0, 1}, c}};
}

TextRun Text(const std::string& text, Vector2 at, float size) {
  TextRun run;
  run.text = text;
  run.position = at;
  run.size = size;
  return run;
}

RenderCamera LayerCamera(Color background, int minLayer, int maxLayer, int depth) {
  RenderCamera camera;
  camera.view = {{0, 0}, 5.0f, {1, 1}};  // output is replaced by the backend's 500x1000
  camera.background = background;
  camera.minLayer = minLayer;
  camera.maxLayer = maxLayer;
  camera.depth = depth;
  return camera;
}

class RenderRenderer : public ::testing::Test {
 protected:
  DrawList list;
  RecordingBackend backend;
  Renderer renderer;
};

TEST_F(RenderRenderer, CamerasDrawInDepthOrderThenScreenItemsOnTop) {
  list.AddTriangles(DrawSpace::Screen, 0, 0, Marker({7, 8}, 0.9f));
  list.AddTriangles(DrawSpace::World, 10, 0, Marker({0, 0}, 0.2f));  // only the UI-world camera
  list.AddTriangles(DrawSpace::World, 0, 0, Marker({0, 0}, 0.1f));   // only the level camera
  list.Sort();
  const Color sky = Color::FromHex(0x2B2F77);
  // Listed overlay first; the level camera's lower depth must still put it first.
  std::vector<RenderCamera> cameras{LayerCamera(Color::Clear(), 10, 10, 5), LayerCamera(sky, 0, 5, -1)};
  cameras[0].clear = false;
  renderer.Render(list, cameras, backend);

  ASSERT_EQ(backend.Trace(), "BTTTE");
  EXPECT_EQ(backend.calls[0].clear, sky);  // the lower depth camera opens the frame
  EXPECT_EQ(backend.calls[1].vertices[0].color.r, 0.1f);
  EXPECT_EQ(backend.calls[2].vertices[0].color.r, 0.2f);
  EXPECT_EQ(backend.calls[3].vertices[0].color.r, 0.9f);
  // World (0,0) lands at the middle of the backend's output; screen items are left as given.
  EXPECT_EQ(backend.calls[1].vertices[0].position, (Vector2{250, 500}));
  EXPECT_EQ(backend.calls[1].vertices[1].position, (Vector2{350, 500}));
  EXPECT_EQ(backend.calls[3].vertices[0].position, (Vector2{7, 8}));
}

TEST_F(RenderRenderer, ConsecutiveTrianglesShareOneCallAndTextSplitsThem) {
  list.AddTriangles(DrawSpace::World, 0, 0, Marker({0, 0}, 0.1f));
  list.AddTriangles(DrawSpace::World, 0, 1, Marker({0, 0}, 0.2f));
  list.AddText(DrawSpace::World, 0, 2, Text("HEADSHOT!", {1, 2}, 0.5f));
  list.AddTriangles(DrawSpace::World, 0, 3, Marker({0, 0}, 0.3f));
  list.AddTriangles(DrawSpace::Screen, 0, 0, Marker({0, 0}, 0.4f));
  list.AddTriangles(DrawSpace::Screen, 0, 1, Marker({0, 0}, 0.5f));
  list.Sort();
  const std::vector<RenderCamera> cameras{LayerCamera(Color::Black(), INT_MIN, INT_MAX, 0)};
  renderer.Render(list, cameras, backend);

  ASSERT_EQ(backend.Trace(), "BTXTTE");
  EXPECT_EQ(backend.calls[1].vertices.size(), 6u);
  EXPECT_EQ(backend.calls[1].vertices[3].color.r, 0.2f);
  EXPECT_EQ(backend.calls[4].vertices.size(), 6u);
  // World text: 0.5 units at 100 px per unit is 50 px, placed where its world point projects.
  const TextRun& run = backend.calls[2].run;
  EXPECT_EQ(run.text, "HEADSHOT!");
  EXPECT_FLOAT_EQ(run.size, 50.0f);
  EXPECT_EQ(run.position, (Vector2{350, 300}));
  EXPECT_EQ(renderer.LastStats().triangleCalls, 3u);
  EXPECT_EQ(renderer.LastStats().triangles, 5u);
  EXPECT_EQ(renderer.LastStats().textRuns, 1u);
}

TEST_F(RenderRenderer, ItemsWhollyBesideTheViewAreSkipped) {
  // The camera sees x in [-2.5, 2.5] and y in [-5, 5]; each marker is a unit triangle.
  struct Case {
    const char* name;
    std::vector<Vertex> triangles;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"inside", Marker({0, 0}, 0.1f), true},
      {"over the right edge", Marker({2.2f, 0}, 0.1f), true},
      {"over the bottom edge", Marker({0, -5.5f}, 0.1f), true},
      {"right of the view", Marker({2.6f, 0}, 0.1f), false},
      {"left of the view", Marker({-3.6f, 0}, 0.1f), false},
      {"above the view", Marker({0, 5.1f}, 0.1f), false},
      {"below the view", Marker({0, -6.2f}, 0.1f), false},
      {"around the whole view", {{{-50, -50}, {}}, {{50, -50}, {}}, {{0, 60}, {}}}, true},
  };
  for (const Case& c : cases) {
    list.Clear();
    backend.calls.clear();
    list.AddTriangles(DrawSpace::World, 0, 0, c.triangles);
    list.AddTriangles(DrawSpace::Screen, 0, 0, Marker({9000, 9000}, 0.5f));  // screen items are never skipped
    list.Sort();
    renderer.Render(list, std::vector<RenderCamera>{LayerCamera(Color::Black(), 0, 0, 0)}, backend);
    EXPECT_EQ(backend.Trace(), c.drawn ? "BTTE" : "BTE") << c.name;
    EXPECT_EQ(renderer.LastStats().culledItems, c.drawn ? 0u : 1u) << c.name;
  }
}

TEST_F(RenderRenderer, EveryCameraDrawsItsOwnLayerRange) {
  for (int layer = 0; layer < 4; ++layer) {
    list.AddTriangles(DrawSpace::World, layer, 0, Marker({0, 0}, 0.1f * static_cast<float>(layer)));
  }
  list.Sort();
  // Overlapping ranges: layer 1 is drawn by both cameras, layer 3 by neither.
  const std::vector<RenderCamera> cameras{LayerCamera(Color::Black(), 0, 1, 0), LayerCamera(Color::Clear(), 1, 2, 1)};
  renderer.Render(list, cameras, backend);
  ASSERT_EQ(backend.Trace(), "BTTE");
  std::vector<float> tags;
  for (const int call : {1, 2}) {
    for (std::size_t i = 0; i < backend.calls[call].vertices.size(); i += 3) {
      tags.push_back(backend.calls[call].vertices[i].color.r);
    }
  }
  EXPECT_EQ(tags, (std::vector<float>{0.0f, 0.1f, 0.1f, 0.2f}));
}

TEST_F(RenderRenderer, CamerasOfEqualDepthDrawInTheOrderGiven) {
  // Enough cameras that an unstable sort would mix those of equal depth: camera i draws only
  // layer i, the even ones at depth 0 and the odd ones at depth 1.
  constexpr int kCameras = 24;
  std::vector<RenderCamera> cameras;
  for (int i = 0; i < kCameras; ++i) {
    list.AddTriangles(DrawSpace::World, i, 0, Marker({0, 0}, static_cast<float>(i) / kCameras));
    cameras.push_back(LayerCamera(Color::Clear(), i, i, i % 2));
    cameras.back().clear = false;
  }
  list.Sort();
  renderer.Render(list, cameras, backend);
  std::vector<int> drawn;
  for (const auto& call : backend.calls)
    if (call.kind == RecordingBackend::Call::Kind::Triangles)
      drawn.push_back(static_cast<int>(std::lround(call.vertices[0].color.r * kCameras)));
  std::vector<int> expected;
  for (int i = 0; i < kCameras; i += 2) expected.push_back(i);
  for (int i = 1; i < kCameras; i += 2) expected.push_back(i);
  EXPECT_EQ(drawn, expected);
}

TEST_F(RenderRenderer, LaterClearingCameraPaintsItsBackgroundFirst) {
  list.AddTriangles(DrawSpace::World, 0, 0, Marker({0, 0}, 0.1f));
  list.Sort();
  const Color second{0, 1, 0, 1};
  std::vector<RenderCamera> cameras{LayerCamera({1, 0, 0, 1}, 0, 0, 0), LayerCamera(second, 0, 0, 1)};
  cameras[0].clear = false;  // the frame then starts black
  renderer.Render(list, cameras, backend);
  ASSERT_EQ(backend.Trace(), "BTTE");
  EXPECT_EQ(backend.calls[0].clear, Color::Black());
  const std::vector<Vertex>& v = backend.calls[2].vertices;
  ASSERT_EQ(v.size(), 9u);  // full-output quad, then the item
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(v[i].color, second);
  EXPECT_EQ(v[2].position, (Vector2{500, 1000}));
}

TEST_F(RenderRenderer, WithoutCamerasOnlyScreenItemsAreDrawn) {
  list.AddTriangles(DrawSpace::World, 0, 0, Marker({0, 0}, 0.1f));
  list.AddText(DrawSpace::World, 0, 0, Text("world", {0, 0}, 1));
  list.AddText(DrawSpace::Screen, 0, 0, Text("Level 3", {270, 40}, 32));
  list.Sort();
  renderer.Render(list, {}, backend);
  ASSERT_EQ(backend.Trace(), "BXE");
  EXPECT_EQ(backend.calls[0].clear, Color::Black());
  EXPECT_EQ(backend.calls[1].run.text, "Level 3");
  EXPECT_EQ(backend.calls[1].run.size, 32.0f);
}

TEST_F(RenderRenderer, FeedsTheNullBackendFrameAfterFrame) {
  NullRenderBackend null;
  list.AddTriangles(DrawSpace::World, 0, 0, Marker({0, 0}, 0.1f));
  list.AddText(DrawSpace::Screen, 0, 0, Text("x3", {0, 0}, 20));
  list.Sort();
  const std::vector<RenderCamera> cameras{LayerCamera(Color::Black(), 0, 0, 0), LayerCamera(Color::Clear(), 0, 0, 1)};
  renderer.Render(list, cameras, null);
  renderer.Render(list, cameras, null);
  EXPECT_EQ(null.FrameCount(), 2u);
  EXPECT_EQ(null.LastTriangles(), 2u);  // the item once per camera
  EXPECT_EQ(null.TotalTriangles(), 4u);
  EXPECT_EQ(null.LastTexts(), (std::vector<std::string>{"x3"}));
}

}  // namespace
}  // namespace engine
