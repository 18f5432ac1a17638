/*
 * Checks how the camera controller turns a set of weighted targets into a camera position and
 * size. Tests place targets, let the fixture run single frames or spans of seconds, and compare
 * where the camera ends up. They cover the weighted midpoint and offset, smoothing, fading
 * targets, boundaries, size changes with callbacks, and switching the controller off. Settings
 * mostly show in the camera at the next frame, so a Step or Run comes before most comparisons.
 */
#include <gtest/gtest.h>

#include "tests/engine/camera2d/camera_fixture.hpp"

using engine::Ease;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class CameraController : public testing_support::CameraFixture {};

TEST_F(CameraController, FollowsTheInfluenceWeightedMidpointOfItsTargetsPlusTheOffset) {
  GameObject* boss = Body("boss", {10, 4, 0});
  controller->AddCameraTarget(hero->transform(), 1.0f, 1.0f);
  // Weights are separate for each axis, and the last argument shifts this target alone. Across: (0
  // * 1 + 10 * 3) / 4 = 7.5. Up: (0 + 4 + 2) / 2 = 3.
  controller->AddCameraTarget(boss->transform(), 3.0f, 1.0f, 0.0f, {0, 2});
  Step();
  ExpectCameraAt({7.5f, 3});
  controller->SetOffsetX(1.5f);
  Step();
  ExpectCameraAt({9, 3});
  ASSERT_TRUE(controller->TargetsMidPoint().has_value());
  // The midpoint leaves out the controller's offset: it stays 7.5 while the camera stands at 9.
  EXPECT_EQ(*controller->TargetsMidPoint(), (Vector2{7.5f, 3}));

  // A target that weighs nothing vertically leaves the camera's height alone.
  controller->RemoveAllCameraTargets();
  controller->AddCameraTarget(boss->transform(), 1.0f, 0.0f);
  Step();
  ExpectCameraAt({11.5f, 3});
  // Nor does the offset push a camera that follows nothing horizontally.
  controller->RemoveAllCameraTargets();
  controller->AddCameraTarget(boss->transform(), 0.0f, 1.0f);
  // Three frames, not one, so that an offset added anew each frame would show: x would creep from
  // 11.5 to 16.
  Steps(3);
  ExpectCameraAt({11.5f, 4});
}

TEST_F(CameraController, SmoothingApproachesTheTargetWithoutOvershoot) {
  controller->SetSmoothness(0.25f, 0.25f);
  hero->transform().SetLocalPosition({4, -2, 0});
  controller->AddCameraTarget(hero->transform());
  float lastX = 0.0f;
  // Strict comparisons in each of the 30 frames: the camera must keep moving and may not reach or
  // pass x 4 in that half second.
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    EXPECT_GT(CameraAt().x, lastX) << frame;
    EXPECT_LT(CameraAt().x, 4.0f) << frame;
    lastX = CameraAt().x;
  }
  Run(2.0f);
  ExpectCameraAt({4, -2}, 1e-2f);
  // Paused game time holds the camera still.
  engine::Time::SetTimeScale(0.0f);
  hero->transform().SetLocalPosition({-4, 0, 0});
  Steps(10);
  ExpectCameraAt({4, -2}, 1e-2f);
  // Snapping skips the smoothing and works without a frame, even with game time stopped.
  controller->SnapToTargets();
  ExpectCameraAt({-4, 0});
}

TEST_F(CameraController, TargetsFadeInAndOutOverTheirTransitionTime) {
  GameObject* boss = Body("boss", {10, 0, 0});
  controller->AddCameraTarget(hero->transform());
  // The last argument is the fade time in seconds. Half way through, the boss weighs 0.5 against
  // the hero's 1: 10 * 0.5 / 1.5 = 3.33. At full weight the midpoint is 5.
  controller->AddCameraTarget(boss->transform(), 1.0f, 1.0f, 1.0f);
  Run(0.5f);
  EXPECT_NEAR(CameraAt().x, 10.0f / 3.0f, 0.05f);  // weights 1 and 0.5
  Run(0.5f);
  EXPECT_NEAR(CameraAt().x, 5.0f, 1e-3f);

  controller->RemoveCameraTarget(boss->transform(), 1.0f);
  // A target fading out no longer counts as followed, but keeps its entry and its pull until its
  // weight is gone. So IsFollowing and targetCount disagree during the fade.
  EXPECT_FALSE(controller->IsFollowing(boss->transform()));
  EXPECT_EQ(controller->targetCount(), 2);
  Run(0.5f);
  EXPECT_NEAR(CameraAt().x, 10.0f / 3.0f, 0.05f);
  // A little over the remaining half second, so the entry has surely been dropped when the count
  // is read.
  Run(0.55f);
  EXPECT_EQ(controller->targetCount(), 1);
  EXPECT_NEAR(CameraAt().x, 0.0f, 1e-3f);
}

TEST_F(CameraController, RemovingTargetsAtOnceLeavesTheCameraWhereItIs) {
  GameObject* boss = Body("boss", {10, 0, 0});
  controller->AddCameraTarget(hero->transform());
  controller->AddCameraTarget(boss->transform());
  controller->AddCameraTarget(boss->transform(), 1.0f, 1.0f);  // again: no second entry
  EXPECT_EQ(controller->targetCount(), 2);
  Step();
  // Without a fade time the entry goes at once, before a frame runs.
  controller->RemoveCameraTarget(boss->transform());
  EXPECT_EQ(controller->targetCount(), 1);
  EXPECT_TRUE(controller->IsFollowing(hero->transform()));
  controller->RemoveCameraTarget(boss->transform());  // no longer followed: ignored
  Step();
  ExpectCameraAt({0, 0});

  controller->RemoveAllCameraTargets();
  EXPECT_EQ(controller->targetCount(), 0);
  // With no targets there is no midpoint at all, which keeps it apart from a midpoint at the
  // origin. The camera then stays put though the hero moves.
  EXPECT_FALSE(controller->TargetsMidPoint().has_value());
  hero->transform().SetLocalPosition({3, 3, 0});
  Steps(5);
  ExpectCameraAt({0, 0});
}

TEST_F(CameraController, ADestroyedTargetDropsOut) {
  GameObject* boss = Body("boss", {10, 0, 0});
  controller->AddCameraTarget(hero->transform());
  controller->AddCameraTarget(boss->transform());
  GameObject::Destroy(boss);
  // Had the boss still counted, the camera would stand at x 5.
  Steps(2);
  EXPECT_EQ(controller->targetCount(), 1);
  ExpectCameraAt({0, 0});
}

TEST_F(CameraController, BoundariesKeepTheViewInside) {
  // Size 5 on a 9:16 screen: the view is 5.625 wide and 10 high.
  struct Case {
    const char* name;
    // Four switches for left, right, top and bottom, then the four limits in the same order. A
    // limit whose switch is off has no effect, so the rows put 0 there.
    engine::CameraController2D::Boundaries limits;
    Vector3 hero;
    Vector2 camera;
  };
  using B = engine::CameraController2D::Boundaries;
  // Half the view is 2.8125 wide and 5 high, and the camera's centre stays that far from a limit:
  // -10 + 2.8125 = -7.1875, 30 - 2.8125 = 27.1875, 8 - 5 = 3. Limits of -1 and 3 are only 4 apart,
  // less than the view's 5.625, so the camera goes to their middle, 1.
  const Case cases[] = {
      {"left", B{true, false, false, false, -10, 0, 0, 0}, {-20, 0}, {-7.1875f, 0}},
      {"right", B{false, true, false, false, 0, 30, 0, 0}, {40, 1}, {27.1875f, 1}},
      {"top and bottom", B{false, false, true, true, 0, 0, 8, -20}, {0, 10}, {0, 3}},
      {"bottom", B{false, false, false, true, 0, 0, 0, -20}, {2, -30}, {2, -15}},
      {"inside", B{true, true, true, true, -50, 50, 50, -50}, {5, 5}, {5, 5}},
      {"narrower than the view", B{true, true, false, false, -1, 3, 0, 0}, {-20, 0}, {1, 0}},
  };
  controller->AddCameraTarget(hero->transform());
  for (const Case& c : cases) {
    controller->boundaries() = c.limits;
    hero->transform().SetLocalPosition(c.hero);
    Step();
    EXPECT_NEAR(CameraAt().x, c.camera.x, 1e-3f) << c.name;
    EXPECT_NEAR(CameraAt().y, c.camera.y, 1e-3f) << c.name;
  }
  controller->boundaries() = cases[0].limits;
  hero->transform().SetLocalPosition({-20, 0, 0});
  // Switching boundaries off keeps the limits: turned on again, the same -7.1875 comes back
  // without setting them anew.
  controller->SetBoundariesEnabled(false);
  Step();
  EXPECT_NEAR(CameraAt().x, -20.0f, 1e-3f);
  controller->SetBoundariesEnabled(true);
  Step();
  EXPECT_NEAR(CameraAt().x, -7.1875f, 1e-3f);
}

TEST_F(CameraController, ScreenSizeChangeReachesItsTargetAndCallsBackOnce) {
  int finished = 0;
  controller->UpdateScreenSize(7.0f, 1.0f, Ease::InOutQuad, [&finished] { ++finished; });
  Run(0.5f);
  // From 5 to 7, and the ease in-out is half way at half time: 6.
  EXPECT_NEAR(camera->orthographicSize(), 6.0f, 0.01f);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(controller->isChangingScreenSize());
  Run(0.5f);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 7.0f);
  EXPECT_EQ(finished, 1);
  Run(1.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(controller->isChangingScreenSize());

  // A new change drops the callback of the one it replaces.
  int dropped = 0;
  int replaced = 0;
  controller->UpdateScreenSize(3.0f, 1.0f, Ease::Linear, [&dropped] { ++dropped; });
  Run(0.5f);
  // A duration of 0 sets the size and calls back within the call, so both are checked before
  // another frame.
  controller->UpdateScreenSize(4.0f, 0.0f, Ease::Linear, [&replaced] { ++replaced; });
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 4.0f);
  EXPECT_EQ(replaced, 1);
  // Runs past the time the replaced change would have ended, to show that neither its callback nor
  // its size of 3 comes through.
  Run(1.0f);
  EXPECT_EQ(dropped, 0);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 4.0f);
}

TEST_F(CameraController, SwitchedOffItMovesNothingUntilSwitchedOnAgain) {
  controller->AddCameraTarget(hero->transform());
  // The win sequence hands the camera to other code once the size change is done.
  // The hero moving in that very callback no longer moves the camera.
  controller->UpdateScreenSize(6.0f, 0.5f, Ease::InOutQuad, [this] {
    // Called from inside the controller's own update, so the controller must heed being switched
    // off half way through a frame. Otherwise the camera would already be at x 5.
    controller->SetEnabled(false);
    hero->transform().SetLocalPosition({5, 0, 0});
  });
  Run(0.5f);
  EXPECT_FALSE(controller->enabled());
  ExpectCameraAt({0, 0});
  cameraObject->transform().SetLocalPosition({-3, 1, -10});
  camera->SetOrthographicSize(4.0f);
  // Set while the controller is off, and the camera does not move. Once it is on again, the full
  // offset counts: hero 5 + 2 = 7.
  controller->SetOffsetX(2.0f, 1.0f);
  Run(1.0f);
  ExpectCameraAt({-3, 1});
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 4.0f);
  controller->SetEnabled(true);
  Run(1.0f);
  ExpectCameraAt({7, 0});
}

TEST_F(CameraController, OffsetEasesOutToItsNewValueOnGameTime) {
  controller->AddCameraTarget(hero->transform());
  controller->SetOffsetX(4.0f, 2.0f);
  Run(1.0f);
  // The ease-out is past half way at half time: 4 * (1 - 0.5 * 0.5) = 3.
  EXPECT_NEAR(controller->offsetX(), 3.0f, 0.02f);
  EXPECT_NEAR(CameraAt().x, controller->offsetX(), 1e-4f);
  // At half speed, each second run adds half a second of game time. The remaining second of the
  // ease therefore takes two, and after the first the offset is still short of 4.
  engine::Time::SetTimeScale(0.5f);
  Run(1.0f);
  EXPECT_LT(controller->offsetX(), 4.0f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(controller->offsetX(), 4.0f);
  // Without a duration the new offset holds at once, with no frame in between.
  controller->SetOffsetX(-1.0f);
  EXPECT_FLOAT_EQ(controller->offsetX(), -1.0f);
}
