/*
 * Drives the SDL backend with real frames and judges the pixels that come out. Scenes go through a
 * DrawList and the Renderer, while the blending and text tests call BeginFrame, the draw calls and
 * EndFrame directly. The result is read through a PixelProbe, from the offscreen surface or from a
 * PNG that was saved and loaded again. Screenshots depend on the frame's state, so call order
 * matters: a frame must be finished first, and a windowed backend must be asked for the capture
 * before that frame is drawn.
 */
#include "engine/render/sdl_render_backend.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/render/shapes.hpp"
#include "tests/engine/render/pixel_probe.hpp"
#include "tests/engine/render/temp_dir.hpp"

namespace engine {
namespace {

using test_support::PixelProbe;
using test_support::TempDir;

SDL_Color Bytes(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

const Color kSkyTop = Color::FromHex(0x2B2F77);
const Color kSkyBottom = Color::FromHex(0xF6A45B);
const Color kRed = Color::FromHex(0xD8433B);
const Color kPanel = Color::FromHex(0x3A8DDE);
const Color kGround = Color::FromHex(0x101014);

// Gives null when the fonts fail to load. The backend accepts that, and the tests that need glyphs
// skip themselves.
std::shared_ptr<FontLibrary> LoadedFonts() {
  auto fonts = std::make_shared<FontLibrary>();
  std::string error;
  return fonts->Load(error) ? fonts : nullptr;
}

// A small level-like frame: sky, ground, a red disc at the world origin and a UI panel.
void BuildScene(DrawList& list) {
  // One scratch vector serves every shape. It is cleared after each AddTriangles, so the list must
  // hold its own copy of the vertices.
  std::vector<Vertex> v;
  // World shapes reach x = ±4 although the view shows only about ±3.1 (5.5 * 540 / 960), so sky
  // and ground run past both side edges.
  Shapes::VerticalGradient(v, {-4, -5.5f}, {4, 5.5f}, kSkyBottom, kSkyTop);
  list.AddTriangles(DrawSpace::World, 0, 0, v);
  v.clear();
  Shapes::RoundedRect(v, {-4, -5.5f}, {4, -4.0f}, 0.0f, kGround);
  list.AddTriangles(DrawSpace::World, 1, 0, v);
  v.clear();
  Shapes::Circle(v, {0, 0}, 1.0f, kRed);
  list.AddTriangles(DrawSpace::World, 2, 0, v);
  v.clear();
  Shapes::RoundedRect(v, {20, 20}, {200, 100}, 14.0f, kPanel, Affine2::Identity(), 4);
  list.AddTriangles(DrawSpace::Screen, 0, 0, v);
  list.Sort();
}

// Half the view's height is 5.5 units, so 960 rows over 11 units give about 87 pixels per unit.
// The disc then has a radius of about 87 pixels around (270, 480), and the ground's top at y = -4
// falls near row 829. The pixel positions probed in the scene tests rest on these numbers.
RenderCamera LevelCamera() {
  RenderCamera camera;
  camera.view.centre = {0, 0};
  camera.view.orthographicSize = 5.5f;
  camera.background = Color::Black();
  return camera;
}

class RenderOffscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts = LoadedFonts();
    std::string error;
    backend = SdlRenderBackend::CreateOffscreen(540, 960, fonts, error);
    // A fatal failure in SetUp keeps the test body from running, so the tests use `backend`
    // without checking it again.
    ASSERT_NE(backend, nullptr) << error;
  }

  // One frame of a single run of white text centred on the output over a black background.
  void DrawTextFrame(const std::string& text, Color color = Color::White()) {
    backend->BeginFrame(Color::Black());
    TextRun run;
    run.text = text;
    run.size = 48;
    run.position = {270, 480};
    run.color = color;
    backend->DrawText(run);
    backend->EndFrame();
  }

  // May be null, see LoadedFonts; text tests check it before they draw.
  std::shared_ptr<FontLibrary> fonts;
  std::unique_ptr<SdlRenderBackend> backend;
  Renderer renderer;
  DrawList list;
};

TEST_F(RenderOffscreen, SavedSceneLoadsBackWithItsColours) {
  EXPECT_EQ(backend->OutputSize(), (PixelSize{540, 960}));
  EXPECT_EQ(backend->Window(), nullptr);
  BuildScene(list);
  const RenderCamera cameras[] = {LevelCamera()};
  renderer.Render(list, cameras, *backend);

  TempDir dir("offscreen-scene");
  const std::string path = dir.File("frame.png");
  std::string error;
  ASSERT_TRUE(backend->SaveScreenshot(path, error)) << error;

  SurfacePtr loaded(IMG_Load(path.c_str()));
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  const PixelProbe png(loaded.get());
  ASSERT_TRUE(png.Valid());
  EXPECT_EQ(png.Width(), 540);
  EXPECT_EQ(png.Height(), 960);
  // Each probe sits well inside one shape: the panel covers x 20 to 200 and y 20 to 100, and
  // column 500 is clear of both the disc and the panel.
  EXPECT_TRUE(PixelProbe::Near(png.At(270, 480), Bytes(kRed))) << "disc at the world origin";
  EXPECT_TRUE(PixelProbe::Near(png.At(110, 60), Bytes(kPanel))) << "screen-space panel";
  EXPECT_TRUE(PixelProbe::Near(png.At(270, 950), Bytes(kGround))) << "ground along the bottom";
  EXPECT_TRUE(PixelProbe::Near(png.At(500, 1), Bytes(kSkyTop), 6)) << "sky top";
  // Row 800 is sampled at its centre, 800.5, and measured from the bottom because the gradient
  // starts there: (960 - 800.5) / 960 = 0.166, so the colour is still close to kSkyBottom.
  EXPECT_TRUE(PixelProbe::Near(png.At(500, 800), Bytes(Color::Lerp(kSkyBottom, kSkyTop, (960 - 800.5f) / 960)), 6))
      << "sky gradient part way down";
  // The panel's rounded corner leaves the sky showing at its very corner.
  EXPECT_FALSE(PixelProbe::Near(png.At(21, 21), Bytes(kPanel), 20));
  EXPECT_GT(png.DistinctColours(), 50u);  // gradient steps, edges, flat fills
}

TEST_F(RenderOffscreen, TranslucentTrianglesBlendOverWhatIsThere) {
  backend->BeginFrame(Color::Black());
  std::vector<Vertex> v;
  Shapes::RoundedRect(v, {0, 0}, {540, 480}, 0.0f, Color::White().WithAlpha(0.5f));
  backend->DrawTriangles(v);
  backend->EndFrame();
  const PixelProbe pixels(backend->OffscreenSurface());
  // Half of white over black is 127.5, and the tolerance of 2 absorbs the rounding. Row 700 lies
  // below the quad and must stay exactly black.
  EXPECT_TRUE(PixelProbe::Near(pixels.At(270, 240), {128, 128, 128, 255}, 2));
  EXPECT_TRUE(PixelProbe::Near(pixels.At(270, 700), {0, 0, 0, 255}, 0));
}

// One call mixing opaque and translucent triangles, then a translucent-only call: each
// translucent run still blends over what the runs before it left.
TEST_F(RenderOffscreen, MixedOpaqueAndTranslucentRunsKeepTheirOrder) {
  backend->BeginFrame(Color::Black());
  std::vector<Vertex> v;
  // Rows 0 to 300 are red with a translucent band over 100 to 200, and the opaque panel follows in
  // the same call. Drawing all opaque triangles after the translucent ones would wipe out the
  // band.
  Shapes::RoundedRect(v, {0, 0}, {540, 300}, 0.0f, kRed);
  Shapes::RoundedRect(v, {0, 100}, {540, 200}, 0.0f, Color::White().WithAlpha(0.5f));
  Shapes::RoundedRect(v, {0, 400}, {540, 600}, 0.0f, kPanel);
  backend->DrawTriangles(v);
  v.clear();
  Shapes::RoundedRect(v, {0, 500}, {540, 600}, 0.0f, Color::Black().WithAlpha(0.5f));
  backend->DrawTriangles(v);
  backend->EndFrame();
  const PixelProbe pixels(backend->OffscreenSurface());
  const SDL_Color red = Bytes(kRed);
  const SDL_Color panel = Bytes(kPanel);
  EXPECT_TRUE(PixelProbe::Near(pixels.At(270, 50), red, 0));
  // For red's first channel, 216, this gives (216 + 255 + 1) / 2 = 236, the extra 1 rounding the
  // half up.
  EXPECT_TRUE(PixelProbe::Near(pixels.At(270, 150),
                               {static_cast<Uint8>((red.r + 255 + 1) / 2), static_cast<Uint8>((red.g + 255 + 1) / 2),
                                static_cast<Uint8>((red.b + 255 + 1) / 2), 255},
                               2))
      << "white at half over red";
  EXPECT_TRUE(PixelProbe::Near(pixels.At(270, 450), panel, 0)) << "opaque after translucent in the same call";
  EXPECT_TRUE(PixelProbe::Near(pixels.At(270, 550),
                               {static_cast<Uint8>(panel.r / 2), static_cast<Uint8>(panel.g / 2),
                                static_cast<Uint8>(panel.b / 2), 255},
                               2))
      << "the next call blends again";
}

TEST_F(RenderOffscreen, TextChangesPixelsOnlyAroundItsPivot) {
  if (!fonts) GTEST_SKIP() << "system fonts missing";
  // An empty run gives the plain background to compare with. The probe copies the surface, so
  // drawing the next frame does not change `before`.
  DrawTextFrame("");
  const PixelProbe before(backend->OffscreenSurface());
  DrawTextFrame("Checkpoint!");
  const PixelProbe after(backend->OffscreenSurface());

  // DrawTextFrame sets no style, so this measurement fits only while a TextRun defaults to
  // Regular; the size must also match the 48 used there.
  const auto box = fonts->Measure("Checkpoint!", FontStyle::Regular, 48);
  ASSERT_TRUE(box.has_value());
  int changed = 0;
  int outside = 0;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 540; ++x) {
      if (PixelProbe::Near(before.At(x, y), after.At(x, y), 0)) continue;
      ++changed;
      // Centre pivot: the run's box is centred on (270, 480).
      const bool inBox = std::abs(x - 270) <= box->width / 2 + 1 && std::abs(y - 480) <= box->height / 2 + 1;
      outside += inBox ? 0 : 1;
    }
  }
  // Without a minimum, a frame with no text at all would pass the check on `outside`.
  EXPECT_GT(changed, 500);
  EXPECT_EQ(outside, 0);
}

TEST_F(RenderOffscreen, FadingOutlinedTextFadesTowardTheBackgroundNotTowardItsOutline) {
  if (!fonts) GTEST_SKIP() << "system fonts missing";
  // The red channel tells the three colours apart: grey 128, yellow 245, ink 26. The brightest red
  // in the band therefore comes from the glyphs' fill.
  const Color grey = Color::FromHex(0x808080);
  const Color yellow = Color::FromHex(0xF5C542);
  const Color ink = Color::FromHex(0x1A1A22);
  // The reddest pixel of a bold yellow run with a dark outline, drawn at `alpha` over grey.
  auto reddest = [&](float alpha) {
    backend->BeginFrame(grey);
    TextRun run;
    run.text = "HEADSHOT!";
    run.size = 64;
    run.style = FontStyle::Bold;
    run.position = {270, 480};
    run.color = yellow.WithAlpha(alpha);
    run.outline = ink.WithAlpha(alpha);
    backend->DrawText(run);
    backend->EndFrame();
    const PixelProbe pixels(backend->OffscreenSurface());
    int most = 0;
    for (int y = 430; y < 530; ++y)
      for (int x = 0; x < 540; ++x) most = std::max(most, int{pixels.At(x, y).r});
    return most;
  };
  EXPECT_NEAR(reddest(1.0f), yellow.R8(), 3);
  // Half faded, the glyphs' insides are half yellow, half the grey behind them.
  const int half = (yellow.R8() + grey.R8()) / 2;
  // The expected value is (245 + 128) / 2 = 186. Blending the outline first and the fill over it
  // would give 77 and then 161, far outside the tolerance of 4.
  EXPECT_NEAR(reddest(0.5f), half, 4) << "the outline shows through the fill";
  EXPECT_EQ(backend->CachedTextCount(), 1u) << "a fade draws one texture at other opacities";
}

TEST_F(RenderOffscreen, TextTexturesAreReusedThenDroppedWhenUnused) {
  if (!fonts) GTEST_SKIP() << "system fonts missing";
  DrawTextFrame("x2");
  DrawTextFrame("x2");
  // The same text in the same colour shares one texture across frames, while a different colour
  // below needs its own. Opacity alone does not, as the fade test shows.
  EXPECT_EQ(backend->CachedTextCount(), 1u);
  DrawTextFrame("x2", kRed);
  EXPECT_EQ(backend->CachedTextCount(), 2u);
  // Redrawn every frame, "x3" stays; both "x2" textures age out.
  for (std::uint64_t i = 0; i <= SdlRenderBackend::kTextKeepFrames; ++i) DrawTextFrame("x3");
  // The loop's `<=` draws kTextKeepFrames + 1 frames, one more than the keep limit, so even the
  // red "x2" drawn just before it has expired.
  EXPECT_EQ(backend->CachedTextCount(), 1u);
}

TEST_F(RenderOffscreen, ScreenshotFailuresSayWhy) {
  // The three refusals are met in order: no frame drawn yet, a frame still open, and a finished
  // frame whose target directory does not exist. The last message must name the path.
  std::string error;
  EXPECT_FALSE(backend->SaveScreenshot("/tmp/never.png", error));
  EXPECT_NE(error.find("no frame"), std::string::npos) << error;

  backend->BeginFrame(Color::Black());
  EXPECT_FALSE(backend->SaveScreenshot("/tmp/never.png", error));
  EXPECT_NE(error.find("while a frame is being drawn"), std::string::npos) << error;
  backend->EndFrame();

  const std::string bad = "/nonexistent/slowshot/shot.png";
  EXPECT_FALSE(backend->SaveScreenshot(bad, error));
  EXPECT_NE(error.find(bad), std::string::npos) << error;
}

TEST(RenderOffscreenSetup, RefusesEmptySizesAndDrawsWithoutFonts) {
  std::string error;
  EXPECT_EQ(SdlRenderBackend::CreateOffscreen(0, 960, nullptr, error), nullptr);
  EXPECT_NE(error.find("0x960"), std::string::npos) << error;

  // Null fonts are allowed: the text is dropped and the frame still completes, leaving all 64 * 32
  // = 2048 pixels exactly black.
  auto backend = SdlRenderBackend::CreateOffscreen(64, 32, nullptr, error);
  ASSERT_NE(backend, nullptr) << error;
  backend->BeginFrame(Color::Black());
  TextRun run;
  run.text = "skipped";
  run.size = 20;
  backend->DrawText(run);
  backend->EndFrame();
  EXPECT_EQ(PixelProbe(backend->OffscreenSurface()).Count({0, 0, 0, 255}, 0), 64 * 32);
}

// The driver must be chosen before the window is created, as SDL reads the variable when video
// starts. The final 0 passed to setenv keeps a driver already set in the environment.
TEST(RenderWindowed, DummyWindowCapturesTheFrameAskedFor) {
  // Headless runs have no display; SDL's dummy driver still gives a window and a software renderer.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  auto backend = SdlRenderBackend::CreateWindowed("Slowshot test", 540, 960, nullptr, error);
  ASSERT_NE(backend, nullptr) << error;
  // A windowed backend has a window and no offscreen surface, the reverse of the fixture's
  // backend, so its pixels can only be checked through a saved file.
  EXPECT_NE(backend->Window(), nullptr);
  EXPECT_EQ(backend->OffscreenSurface(), nullptr);
  EXPECT_EQ(backend->OutputSize(), (PixelSize{540, 960}));

  DrawList list;
  BuildScene(list);
  Renderer renderer;
  const RenderCamera cameras[] = {LevelCamera()};
  renderer.Render(list, cameras, *backend);
  TempDir dir("windowed");
  // A finished frame is not enough here: no capture was requested before it was drawn, and the
  // error names the call to make.
  EXPECT_FALSE(backend->SaveScreenshot(dir.File("a.png"), error));
  EXPECT_NE(error.find("CaptureNextFrame"), std::string::npos) << error;

  // The request applies to the frame drawn after it, so the scene is rendered again before saving.
  // The list is unchanged and can be reused as it is.
  backend->CaptureNextFrame();
  renderer.Render(list, cameras, *backend);
  ASSERT_TRUE(backend->SaveScreenshot(dir.File("b.png"), error)) << error;
  SurfacePtr loaded(IMG_Load(dir.File("b.png").c_str()));
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  const PixelProbe png(loaded.get());
  EXPECT_EQ(png.Width(), 540);
  EXPECT_EQ(png.Height(), 960);
  EXPECT_TRUE(PixelProbe::Near(png.At(270, 480), Bytes(kRed)));
  EXPECT_TRUE(PixelProbe::Near(png.At(110, 60), Bytes(kPanel)));
}

}  // namespace
}  // namespace engine
