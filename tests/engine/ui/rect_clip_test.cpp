#include "engine/ui/rect_clip.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_input.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Color;
using engine::Vector2;

namespace {

// Summed area of the screen triangles in the draw list, square pixels.
float CoveredArea(const engine::DrawList& list) {
  float area = 0.0f;
  const auto& v = list.vertices();
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector2 a = v[i + 1].position - v[i].position;
    const Vector2 b = v[i + 2].position - v[i].position;
    area += 0.5f * std::fabs(a.x * b.y - a.y * b.x);
  }
  return area;
}

}  // namespace

// At 540 x 960 a canvas unit is half a pixel; a 400 x 400 clip at the centre covers pixels 170
// to 370 across and 380 to 580 down.
class UiRectClip : public ui_test::UiFixture {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    window = MakeRect("window", canvas->transform(), {400, 400});
    window->gameObject().AddComponent<engine::RectClip>();
  }
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* window = nullptr;
};

TEST_F(UiRectClip, ShapesAreCutAtTheEdgesAndWhatLiesOutsideIsDropped) {
  MakeImage("wide", window->transform(), {800, 200});            // sticks out left and right
  MakeImage("gone", window->transform(), {100, 100}, {600, 0});  // wholly outside
  Step();
  const auto& v = engine.drawList().vertices();
  ASSERT_FALSE(v.empty());
  bool cutLeft = false;
  bool cutRight = false;
  for (const engine::Vertex& p : v) {
    EXPECT_GE(p.position.x, 170 - 1e-3);
    EXPECT_LE(p.position.x, 370 + 1e-3);
    cutLeft |= std::fabs(p.position.x - 170) < 1e-3;
    cutRight |= std::fabs(p.position.x - 370) < 1e-3;
  }
  EXPECT_TRUE(cutLeft && cutRight);
  // What is left is the 400 x 200 units (200 x 100 px) inside the window.
  EXPECT_NEAR(CoveredArea(engine.drawList()), 200 * 100, 1);

  window->GetComponent<engine::RectClip>()->SetEnabled(false);
  Step();
  EXPECT_NEAR(CoveredArea(engine.drawList()), 400 * 100 + 50 * 50, 1);
}

TEST_F(UiRectClip, ACutThroughAGradientKeepsTheColourAtTheCut) {
  // 400 tall from white at the bottom to black at the top, cut at half its height.
  engine::Image* bar = MakeImage("bar", window->transform(), {100, 400}, {0, 200}, Color::White());
  bar->SetGradientTop(Color::Black());
  Step();
  bool sawCut = false;
  for (const engine::Vertex& p : engine.drawList().vertices()) {
    if (std::fabs(p.position.y - 380) > 1e-3) continue;  // the window's top edge
    sawCut = true;
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3);
  }
  EXPECT_TRUE(sawCut);
}

TEST_F(UiRectClip, NestedClipsShowOnlyTheirOverlapAndTextOutsideIsDropped) {
  engine::RectTransform* inner = MakeRect("inner", window->transform(), {400, 400}, {200, 200});
  inner->gameObject().AddComponent<engine::RectClip>();
  MakeImage("fill", inner->transform(), {1000, 1000});
  auto* inside =
      MakeRect("in", inner->transform(), {100, 50}, {-100, -100})->gameObject().AddComponent<engine::Label>();
  inside->SetText("in");
  auto* outside =
      MakeRect("out", inner->transform(), {100, 50}, {100, 100})->gameObject().AddComponent<engine::Label>();
  outside->SetText("out");
  Step();
  // The overlap is the window's top-right quarter: 200 x 200 units, 100 x 100 px.
  EXPECT_NEAR(CoveredArea(engine.drawList()), 100 * 100, 1);
  ASSERT_EQ(engine.drawList().texts().size(), 1u);
  EXPECT_EQ(engine.drawList().texts()[0].text, "in");
}

TEST_F(UiRectClip, TapsOutsideTheClipMissWhatIsCutAway) {
  engine::Image* under = MakeImage("under", canvas->transform(), {1080, 1920});
  under->transform().SetAsFirstSibling();
  engine::Image* wide = MakeImage("wide", window->transform(), {800, 200});
  Step();
  EXPECT_EQ(engine::UiInput::Raycast({270, 480}), wide);
  EXPECT_EQ(engine::UiInput::Raycast({360, 480}), wide);
  EXPECT_EQ(engine::UiInput::Raycast({380, 480}), under);  // on the wide image, outside the window
}
