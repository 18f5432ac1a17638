#include "ui/slow_motion_vignette.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/input_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/ui_input.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

namespace game {
namespace {

using engine::Time;

// A HUD-like canvas (one image on it) at 540 x 960 with the vignette built under it.
class UiSlowMotionVignette : public ui_test::UiFixture {
 protected:
  UiSlowMotionVignette() {
    canvas = MakeCanvas("hud", 10);
    label = MakeImage("level label", canvas->transform(), {520, 110}, {0, 800}, engine::Color::FromHex(0x3A8DDE));
    input = engine::GameObject::Create("input")->AddComponent<InputManager>();
    vignette = SlowMotionVignette::Create(canvas->transform(), input);
  }
  ~UiSlowMotionVignette() override { Time::SetTimeScale(1.0f); }

  // Real seconds of frames at 60 per second.
  void Seconds(float s) { Steps(static_cast<int>(s * 60.0f + 0.5f)); }

  // The screen triangles of the last frame's draw list, as they came.
  std::vector<engine::Vertex> ScreenVertices() const {
    std::vector<engine::Vertex> out;
    const engine::DrawList& list = engine.drawList();
    for (const engine::DrawItem& item : list.items())
      if (item.space == engine::DrawSpace::Screen && item.kind == engine::DrawItem::Kind::Triangles)
        out.insert(out.end(), list.vertices().begin() + item.first, list.vertices().begin() + item.first + item.count);
    return out;
  }

  engine::Canvas* canvas = nullptr;
  engine::Image* label = nullptr;
  InputManager* input = nullptr;
  SlowMotionVignette* vignette = nullptr;
};

struct ScaleCase {
  const char* name;
  float timeScale;
  float targetTimeScale;
  float strength;  // once settled
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class UiSlowMotionVignetteScale : public UiSlowMotionVignette, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(UiSlowMotionVignetteScale, SettlesOnTheStrengthTheTimeScaleAsks) {
  const ScaleCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  input->SetTargetTimeScale(c.targetTimeScale);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(vignette->strength(), c.strength);
  // None shown draws nothing at all.
  const std::size_t vignetteTriangles = ScreenVertices().size() / 3 - 2;  // less the label's rectangle
  EXPECT_EQ(vignetteTriangles, c.strength > 0.0f ? 16u : 0u);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, UiSlowMotionVignetteScale,
                         ::testing::Values(ScaleCase{"NormalSpeed", 1.0f, 1.0f, 0.0f},
                                           ScaleCase{"SlowMotion", 0.2f, 0.2f, 1.0f},
                                           ScaleCase{"SlowerStillIsFull", 0.05f, 0.2f, 1.0f},
                                           // Half way from normal speed to slow motion: half the strength (the ease is
                                           // symmetric about the middle).
                                           ScaleCase{"EasingBackHalfWay", 0.6f, 1.0f, 0.5f},
                                           // Slow motion asked for, the global scale still at 1: it shows already.
                                           ScaleCase{"AskedForButNotYetSlowed", 1.0f, 0.2f, 1.0f},
                                           // The tutorial freezes the game during slow motion: nothing shows.
                                           ScaleCase{"FrozenTutorial", 0.0f, 0.2f, 0.0f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& p) { return std::string(p.param.name); });

TEST_F(UiSlowMotionVignette, EasesInAndOutOverAFifthOfASecondOfRealTime) {
  Time::SetTimeScale(0.2f);
  Seconds(0.1f);  // 0.02 s of game time: on game time it would barely have started
  EXPECT_NEAR(vignette->strength(), 0.5f, 0.06f);
  Seconds(0.1f);
  EXPECT_EQ(vignette->strength(), 1.0f);

  Time::SetTimeScale(1.0f);
  input->SetTargetTimeScale(1.0f);
  Step();
  const float first = vignette->strength();
  EXPECT_LT(first, 1.0f);
  EXPECT_GT(first, 0.9f) << "eased: the first frame out moves only a little";
  Seconds(0.2f);
  EXPECT_EQ(vignette->strength(), 0.0f);
}

TEST_F(UiSlowMotionVignette, GoesAtOnceWhenTheTutorialFreezesSlowMotion) {
  Time::SetTimeScale(0.2f);
  input->SetTargetTimeScale(0.2f);
  Seconds(0.3f);
  ASSERT_EQ(vignette->strength(), 1.0f);
  Time::SetTimeScale(0.0f);
  Step();
  EXPECT_EQ(vignette->strength(), 0.0f);
  EXPECT_EQ(ScreenVertices().size(), 6u) << "only the label is drawn";
}

TEST_F(UiSlowMotionVignette, DarkensTheEdgesUnderTheRestOfTheCanvas) {
  Time::SetTimeScale(0.2f);
  Seconds(0.3f);
  const std::vector<engine::Vertex> drawn = ScreenVertices();
  ASSERT_EQ(drawn.size(), 16u * 3u + 6u);
  // The band comes first, so the label that was built before it still draws over it.
  EXPECT_EQ(drawn.back().color, engine::Color::FromHex(0x3A8DDE));
  float darkest = 0.0f;
  for (std::size_t i = 0; i < 48; ++i) {
    const engine::Vertex& v = drawn[i];
    darkest = std::max(darkest, v.color.a);
    // The inner edge of the band is a fifth of the shorter side in: 108 pixels at 540 x 960.
    const float in = std::min({v.position.x, 540.0f - v.position.x, v.position.y, 960.0f - v.position.y});
    if (in < 0.01f) {
      EXPECT_FLOAT_EQ(v.color.a, 0.45f);
    }
    if (in > 107.0f) {
      EXPECT_EQ(v.color.a, 0.0f);
      EXPECT_NEAR(in, 108.0f, 0.01f);
    }
  }
  EXPECT_FLOAT_EQ(darkest, 0.45f);
}

TEST_F(UiSlowMotionVignette, NeverCatchesATap) {
  Time::SetTimeScale(0.2f);
  Seconds(0.3f);
  ASSERT_EQ(vignette->strength(), 1.0f);
  EXPECT_FALSE(vignette->raycastTarget());
  for (engine::Vector2 pixel : {engine::Vector2{2, 480}, engine::Vector2{270, 480}, engine::Vector2{530, 950}})
    EXPECT_EQ(engine::UiInput::Raycast(pixel), nullptr) << pixel.x << ", " << pixel.y;
  // What lies on the canvas is still hit through the band.
  EXPECT_EQ(engine::UiInput::Raycast({270, 60}), label);
}

}  // namespace
}  // namespace game
