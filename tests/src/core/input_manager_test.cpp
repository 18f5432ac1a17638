/*
 * Steps a headless level frame by frame and checks how the input manager eases the engine's time
 * scale and turns queued pointer events into press, hold and UI focus. The scene tests let two
 * frames pass, then act, step and read what the manager holds. The smoothing function is also
 * called directly, with no scene.
 */
#include "core/input_manager.hpp"

#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "src/core/level_fixture.hpp"

using State = game::GameManager::GameState;

class CoreInputManager : public testing_support::LevelFixture {};

TEST_F(CoreInputManager, SlowMotionEasesBackSmoothlyAndSnapsToExactlyOne) {
  Steps(2);
  engine::Time::SetTimeScale(0.2f);
  input->SetTargetTimeScale(1.0f);
  float previous = 0.2f;
  int frames = 0;
  // The exact comparison ends the loop only if the easing lands on 1 instead of just coming close.
  // The cap of 600 frames, 10 s at 1/60 s each, turns an easing that never arrives into a failure,
  // not a hang.
  while (engine::Time::timeScale() != 1.0f && frames < 600) {
    Step();
    const float now = engine::Time::timeScale();
    ASSERT_GE(now, previous) << "the scale went down on its way up, frame " << frames;
    ASSERT_LE(now, 1.0f);
    // Smooth: no frame jumps more than half the way.
    ASSERT_LT(now - previous, 0.4f) << "frame " << frames;
    previous = now;
    ++frames;
  }
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_GT(frames, 5) << "the easing jumped instead of easing";
  EXPECT_LT(frames, 600);
}

TEST_F(CoreInputManager, EasingIntoSlowMotionNeverUndershootsTheTarget) {
  Steps(2);
  input->SetTargetTimeScale(0.2f);
  for (int i = 0; i < 300; ++i) {
    Step();
    ASSERT_GE(engine::Time::timeScale(), 0.2f);
  }
  EXPECT_EQ(engine::Time::timeScale(), 0.2f);
}

TEST_F(CoreInputManager, PauseHoldsTheScaleAtZeroThoughTheTargetStaysOne) {
  Steps(2);
  level->ChangeState(State::Running);
  Step();
  level->ChangeState(State::Pause);
  // With the target still at 1, these 30 frames would lift the scale off zero if the easing went
  // on during a pause.
  Steps(30);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(input->targetTimeScale(), 1.0f);
  EXPECT_EQ(input->deltaTime, 0.0f);
}

TEST_F(CoreInputManager, PressIsTheFrameTheButtonWentDownAndHoldEveryFrameItStaysDown) {
  Steps(2);
  engine.input().QueuePointerDown({100, 600});
  Step();
  EXPECT_TRUE(input->press);
  EXPECT_TRUE(input->hold);
  Step();
  EXPECT_FALSE(input->press);
  EXPECT_TRUE(input->hold);
  engine.input().QueuePointerUp({100, 600});
  Step();
  EXPECT_FALSE(input->press);
  EXPECT_FALSE(input->hold);
  EXPECT_FLOAT_EQ(input->deltaTime, 1.0f / 60.0f);
}

TEST_F(CoreInputManager, APressThatStartsOnAButtonIsNeitherATapNorAHold) {
  // A button filling the lower half of the 540 x 960 screen.
  auto* canvas = engine::GameObject::Create("HUD")->AddComponent<engine::Canvas>();
  auto* rect = engine::GameObject::Create("Pause", &canvas->transform())->AddComponent<engine::RectTransform>();
  rect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.5f});
  // With no extra size the rectangle is exactly its anchors, 540 wide and 480 high. Pointer y
  // counts from the top, so 800 falls inside it and 200 above it.
  rect->SetSizeDelta({0, 0});
  rect->gameObject().AddComponent<engine::Image>();
  rect->gameObject().AddComponent<engine::Button>();
  Steps(2);
  engine.input().QueuePointerDown({270, 800});
  Step();
  EXPECT_TRUE(input->uiFocus);
  EXPECT_FALSE(input->press);
  EXPECT_FALSE(input->hold);
  engine.input().QueuePointerUp({270, 800});
  Step();
  // The same tap above the button is the game's.
  engine.input().QueuePointerDown({270, 200});
  Step();
  EXPECT_FALSE(input->uiFocus);
  EXPECT_TRUE(input->press);
  EXPECT_TRUE(input->hold);
}

TEST(CoreSmoothDamp, MatchesTheCriticallyDampedStepAndStopsAtTheTarget) {
  // One step from 0.2 towards 1 with a smoothing time of 0.25 s over 1/60 s, worked by hand:
  // omega 8, x 0.13333, e 0.87533, change -0.8, temp -0.10667, result 0.20636, velocity 0.74695.
  float velocity = 0.0f;
  const float next = game::InputManager::SmoothDamp(0.2f, 1.0f, velocity, 0.25f, 1.0f / 60.0f);
  EXPECT_NEAR(next, 0.20636f, 1e-4f);
  EXPECT_NEAR(velocity, 0.74695f, 1e-4f);
  // A huge step would pass the target: it lands on it with no velocity left.
  velocity = 50.0f;
  // By the same formula x is 4, e about 0.036 and temp 24.6, which would give about 1.88, well
  // past the target of 1.
  EXPECT_EQ(game::InputManager::SmoothDamp(0.9f, 1.0f, velocity, 0.25f, 0.5f), 1.0f);
  EXPECT_EQ(velocity, 0.0f);
}
