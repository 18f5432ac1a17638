/*
 * Checks that a toggle changes state at the end of its slide and not at the tap. Init places the
 * handle and icon at once and reports nothing, while Switching starts a slide that sets isOn and
 * calls OnSwitched on arrival. The fixture records each call in heard, so a missing or doubled
 * notification shows up.
 */
#include "ui/toggle_controller.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "support/engine_fixture.hpp"

namespace game {
namespace {

// A switch alone on a canvas, at the default speed (a slide takes 1/6 s: 10 frames at 60).
class UiToggleSwitch : public testing_support::EngineFixture {
 protected:
  UiToggleSwitch() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    toggle = ToggleController::Make(canvas->transform(), "Toggle", {220, 110}, {0, 0});
    toggle->OnSwitched = [this](bool on) { heard.push_back(on); };
    Step();
  }
  float HandleX() const { return toggle->handleTransform->anchoredPosition().x; }

  ToggleController* toggle = nullptr;
  std::vector<bool> heard;
};

TEST_F(UiToggleSwitch, InitShowsTheSideAtOnceWithoutTellingAnyone) {
  toggle->Init(true);
  EXPECT_FLOAT_EQ(HandleX(), toggle->onPosX);
  EXPECT_GT(toggle->onPosX, 0.0f);
  EXPECT_FLOAT_EQ(toggle->onIcon->color().a, 1.0f);
  toggle->Init(false);
  EXPECT_FLOAT_EQ(HandleX(), toggle->offPosX);
  EXPECT_FLOAT_EQ(toggle->onIcon->color().a, 0.0f);
  Steps(20);
  EXPECT_TRUE(heard.empty());
}

TEST_F(UiToggleSwitch, ASlideFlipsTheStateOnlyWhenTheHandleArrives) {
  toggle->Init(false);
  toggle->Switching();
  Steps(5);
  EXPECT_FALSE(toggle->isOn) << "flipped before the handle arrived";
  EXPECT_GT(HandleX(), toggle->offPosX);
  EXPECT_LT(HandleX(), toggle->onPosX);
  // A second tap during the slide does not start another one.
  toggle->Switching();
  // Frame 15 is past the 10 the slide needs. Had the second tap queued a slide back, it would end
  // by about frame 20, which the further 20 frames below would catch.
  Steps(10);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_FLOAT_EQ(HandleX(), toggle->onPosX);
  EXPECT_EQ(heard, std::vector<bool>{true});
  Steps(20);
  EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(UiToggleSwitch, SlidesOnRealTimeWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0.0f);
  toggle->Init(true);
  toggle->Switching();
  // Two frames more than a slide needs; on game time the handle would not move at all at scale 0.
  Steps(12);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(heard, std::vector<bool>{false});
}

}  // namespace
}  // namespace game
