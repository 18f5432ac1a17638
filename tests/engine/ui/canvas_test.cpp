/*
 * Checks how canvases turn a tree of UI objects into an ordered draw list, and how that list
 * reaches a render backend. Tests build canvases and images, call Step() to run a frame, and then
 * read the engine's draw list, a recording backend or real offscreen pixels. Colours identify the
 * objects, so draw order is compared as a list of colours. Expected positions assume a 540 x 960
 * output showing a 1080 x 1920 canvas, half a pixel per unit. Tests that swap in their own backend
 * put the shared one back before theirs is destroyed.
 */
#include "engine/ui/canvas.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/shapes.hpp"
#include "engine/ui/button.hpp"
#include "tests/engine/render/pixel_probe.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Color;
using engine::Vector2;

namespace {

// Keeps the first vertex colour of every DrawTriangles call, in order.
class ColourTrace final : public engine::RenderBackend {
 public:
  std::vector<Color> calls;
  engine::PixelSize OutputSize() const override { return {540, 960}; }
  // Clearing here means the trace holds the latest frame only, however many frames have run.
  void BeginFrame(Color) override { calls.clear(); }
  // front() needs at least one vertex, so this relies on empty batches not being submitted.
  void DrawTriangles(std::span<const engine::Vertex> v) override { calls.push_back(v.front().color); }
  void DrawText(const engine::TextRun&) override {}
  void EndFrame() override {}
  bool SaveScreenshot(const std::string&, std::string& error) override {
    error = "trace only";
    return false;
  }
};

// The colours of the screen-space triangle items, in draw order (first vertex of each item).
std::vector<Color> ScreenItemColours(const engine::DrawList& list) {
  std::vector<Color> colours;
  for (const engine::DrawItem& item : list.items())
    if (item.space == engine::DrawSpace::Screen && item.kind == engine::DrawItem::Kind::Triangles)
      for (std::uint32_t i = item.first; i < item.first + item.count; i += 3) {
        // One item can batch several images, so the walk goes triangle by triangle and not item by
        // item.
        const Color c = list.vertices()[i].color;
        // Runs of one colour collapse to one entry: a two-triangle quad counts once. Two
        // neighbouring images of equal colour would merge too, so tests must give neighbours
        // different colours.
        if (colours.empty() || !(colours.back() == c)) colours.push_back(c);
      }
  return colours;
}

const Color kRed = Color::FromHex(0xD8433B);
const Color kGreen = Color::FromHex(0x4CC36B);
const Color kBlue = Color::FromHex(0x3A8DDE);
const Color kNavy = Color::FromHex(0x1D2340);

}  // namespace

class UiCanvas : public ui_test::UiFixture {};

TEST_F(UiCanvas, ChildOrderIsDrawOrderAndInactiveObjectsAreSkipped) {
  engine::Canvas* canvas = MakeCanvas();
  engine::Image* panel = MakeImage("panel", canvas->transform(), {800, 800}, {}, kNavy);
  MakeImage("red", panel->transform(), {100, 100}, {}, kRed);
  engine::Image* green = MakeImage("green", panel->transform(), {100, 100}, {}, kGreen);
  MakeImage("blue", canvas->transform(), {100, 100}, {}, kBlue);
  Step();
  // A parent draws before its children, and its whole subtree before its next sibling: panel, red
  // and green, then blue.
  EXPECT_EQ(ScreenItemColours(engine.drawList()), (std::vector<Color>{kNavy, kRed, kGreen, kBlue}));
  EXPECT_EQ(engine.drawList().items().size(), 1u);  // one canvas, one batch

  // Reordering works among siblings only: green moves ahead of red but stays above the panel that
  // holds both.
  green->transform().SetAsFirstSibling();
  Step();
  EXPECT_EQ(ScreenItemColours(engine.drawList()), (std::vector<Color>{kNavy, kGreen, kRed, kBlue}));
  // Red and green are still active themselves; they vanish because their parent is inactive.
  panel->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(ScreenItemColours(engine.drawList()), (std::vector<Color>{kBlue}));
}

TEST_F(UiCanvas, CanvasesDrawBySortOrder) {
  // The canvas with the highest order is created first, so drawing in creation order alone would
  // fail this test.
  engine::Canvas* popups = MakeCanvas("popups", 5);
  MakeImage("popup", popups->transform(), {100, 100}, {}, kGreen);
  engine::Canvas* hud = MakeCanvas("hud", 0);
  MakeImage("hud", hud->transform(), {100, 100}, {}, kRed);
  engine::Canvas* same = MakeCanvas("same", 0);  // equal order: creation order
  MakeImage("same", same->transform(), {100, 100}, {}, kBlue);
  Step();
  EXPECT_EQ(ScreenItemColours(engine.drawList()), (std::vector<Color>{kRed, kBlue, kGreen}));
  EXPECT_EQ(engine::Canvas::InDrawOrder(), (std::vector<engine::Canvas*>{hud, same, popups}));
  // Negative orders are valid and go below the default-looking 0, so the popup moves from last to
  // first.
  popups->SetSortingOrder(-1);
  Step();
  EXPECT_EQ(ScreenItemColours(engine.drawList()), (std::vector<Color>{kGreen, kRed, kBlue}));
}

TEST_F(UiCanvas, UiDrawsOverEveryWorldCamera) {
  ColourTrace trace;
  // The engine now points at a local object, which is why the last line of the test must switch
  // back.
  engine.SetRenderBackend(&trace);
  engine::GameObject* cam = engine::GameObject::Create("camera");
  cam->AddComponent<engine::Camera>();
  // The world item is created after the canvas and on a high layer; the UI still comes last.
  engine::Canvas* canvas = MakeCanvas();
  MakeImage("button", canvas->transform(), {300, 140}, {}, kGreen);
  auto* world = engine::GameObject::Create("disc")->AddComponent<engine::ShapeRenderer>();
  engine::Shapes::Circle(world->mesh(), {0, 0}, 1.0f, kRed);
  world->SetSortingLayer(100);
  Step();
  // One call for the world disc and one for the canvas. This is an ASSERT because the next lines
  // index both entries.
  ASSERT_EQ(trace.calls.size(), 2u);
  EXPECT_EQ(trace.calls[0], kRed);
  EXPECT_EQ(trace.calls[1], kGreen);
  engine.SetRenderBackend(&backend);
}

TEST_F(UiCanvas, NothingIsDrawnOnAnEmptyOutput) {
  engine::Canvas* canvas = MakeCanvas();
  MakeImage("i", canvas->transform(), {100, 100});
  // With no pixels to draw on, the canvas must report a zero size as well as emit no items.
  backend.SetOutputSize({0, 0});
  Step();
  EXPECT_TRUE(engine.drawList().items().empty());
  EXPECT_EQ(canvas->size(), (Vector2{0, 0}));
}

TEST_F(UiCanvas, OffscreenPixelsShowTheButtonLabelAndHalfARadialFill) {
  // The same library serves label layout and the offscreen renderer, so text is measured and drawn
  // with the same fonts.
  auto fonts = std::make_shared<engine::FontLibrary>();
  std::string error;
  // Without the fonts no glyph pixels can be checked, so the test is skipped, not failed.
  if (!fonts->Load(error)) GTEST_SKIP() << error;
  engine::UiFonts::Install(fonts);
  auto offscreen = engine::SdlRenderBackend::CreateOffscreen(540, 960, fonts, error);
  ASSERT_NE(offscreen, nullptr) << error;
  engine.SetRenderBackend(offscreen.get());

  engine::Canvas* canvas = MakeCanvas();
  // The centre is canvas (540, 560). Canvas y runs up and pixel y down, so that is pixel (270,
  // (1920 - 560) / 2) = (270, 680), and the face spans 120..420 by 640..720. The corner radius of
  // 28 units becomes 14 pixels.
  engine::Image* button = MakeImage("play", canvas->transform(), {600, 160}, {0, -400}, kGreen);
  button->SetCornerRadius(28);
  button->gameObject().AddComponent<engine::Button>();
  auto* label = MakeRect("text", button->transform(), {600, 160})->gameObject().AddComponent<engine::Label>();
  label->SetText("PLAY");
  label->SetFontSize(72);
  label->SetStyle(engine::FontStyle::Bold);
  // Centre canvas (540, 1260), which is pixel (270, 330), with a radius of 100 pixels; samples 60
  // pixels to either side are well inside the disc.
  engine::Image* timer = MakeImage("timer", canvas->transform(), {400, 400}, {0, 300}, kBlue);
  timer->SetShape(engine::Image::Shape::Ellipse);
  timer->SetFilled(engine::Image::FillMethod::Radial360, static_cast<int>(engine::Image::Origin360::Top), 0.5f);
  Step();

  engine::test_support::PixelProbe probe(offscreen->OffscreenSurface());
  ASSERT_TRUE(probe.Valid());
  auto bytes = [](Color c) { return SDL_Color{c.R8(), c.G8(), c.B8(), c.A8()}; };
  // The button's face near its left end (canvas (540 - 250, 560) = pixel (145, 680)).
  EXPECT_TRUE(engine::test_support::PixelProbe::Near(probe.At(145, 680), bytes(kGreen)));
  // Its rounded corner leaves the very corner pixel black.
  EXPECT_TRUE(engine::test_support::PixelProbe::Near(probe.At(121, 641), {0, 0, 0, 255}));
  // White glyphs in the middle of the label.
  int white = 0;
  // Counts over a 100 x 30 pixel box round the button's centre. The wide tolerance of 40 accepts
  // slightly blended glyph pixels, and the low threshold avoids depending on exact glyph shapes.
  for (int x = 220; x < 320; ++x)
    for (int y = 665; y < 695; ++y)
      white += engine::test_support::PixelProbe::Near(probe.At(x, y), {255, 255, 255, 255}, 40);
  EXPECT_GT(white, 50);
  // Clockwise from the top, half a turn fills the right half of the disc (centre pixel (270, 330)).
  EXPECT_TRUE(engine::test_support::PixelProbe::Near(probe.At(270 + 60, 330), bytes(kBlue)));
  EXPECT_TRUE(engine::test_support::PixelProbe::Near(probe.At(270 - 60, 330), {0, 0, 0, 255}));
  // Must happen before `offscreen` is destroyed at the end of the scope, since the engine was
  // given its raw pointer.
  engine.SetRenderBackend(&backend);
}
