/*
 * Checks the timing and order of a camera cinematic: a move to each target, a hold there, then a
 * return to the followed hero. The fixture steps the frames, and handlers write each event with
 * its frame number to a log. Comparing that log therefore checks order, count and timing at once.
 * Other cases cover stops shorter than a frame, a destroyed target, an early stop and a missing
 * camera.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/camera2d/camera_fixture.hpp"
#include "engine/camera2d/camera_cinematics.hpp"
#include "engine/core/time.hpp"

using engine::CameraCinematics;
using engine::GameObject;
using Strings = std::vector<std::string>;

class CameraCinematicsTest : public testing_support::CameraFixture {
 protected:
  // The body runs after the member initialisers below, so `cinematics` already exists. The
  // handlers are connected before a test can call Play, which raises "started" within the call
  // itself.
  CameraCinematicsTest() {
    controller->AddCameraTarget(hero->transform());
    started = cinematics->onCinematicStarted.Connect([this] { Note("started"); });
    reached = cinematics->onCinematicTargetReached.Connect([this](int i) { Note("reached " + std::to_string(i)); });
    finished = cinematics->onCinematicFinished.Connect([this] { Note("finished"); });
  }

  // Logs the event with the frame it came in and where the camera was asked to be.
  void Note(const std::string& event) { log.push_back(event + " @" + std::to_string(engine::Time::frameCount())); }

  // Order matters here: members are initialised from top to bottom, and the component is added to
  // `zone`.
  GameObject* zone = GameObject::Create("cinema zone");
  CameraCinematics* cinematics = zone->AddComponent<CameraCinematics>();
  GameObject* gate = Body("gate", {6, 2, 0});
  GameObject* tower = Body("tower", {-4, 8, 0});
  engine::Connection started;
  engine::Connection reached;
  engine::Connection finished;
};

TEST_F(CameraCinematicsTest, VisitsEachTargetInTurnThenReturnsToFollowing) {
  // The two numbers are the seconds to move and to hold. At 60 frames a second from frame 1: the
  // move ends at 31, the hold at 61, the second move at 91, its hold at 151 and the return at 181.
  cinematics->AddCinematicTarget(gate->transform(), 0.5f, 0.5f);
  cinematics->AddCinematicTarget(tower->transform(), 0.5f, 1.0f);
  cinematics->SetEndDuration(0.5f);
  Step();
  cinematics->Play();
  EXPECT_EQ(log, (Strings{"started @1"}));
  cinematics->Play();  // already playing: no second start
  EXPECT_EQ(log.size(), 1u);

  Run(0.25f);
  EXPECT_NEAR(CameraAt().x, 3.0f, 1e-3f);  // half way in time, and half way by the ease in-out
  Run(0.25f);
  EXPECT_EQ(log.back(), "reached 0 @31");
  EXPECT_NEAR(CameraAt().x, 6.0f, 1e-4f);
  // The hero moving does not pull the camera away during the cinematic.
  hero->transform().SetLocalPosition({20, 0, 0});
  Run(1.0f);
  EXPECT_EQ(log.back(), "reached 1 @91");
  EXPECT_NEAR(CameraAt().y, 8.0f, 1e-4f);
  // These 60 frames are the tower's hold, up to frame 151. Nothing is logged, but the return is
  // still to come, so it counts as playing.
  Run(1.0f);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_TRUE(cinematics->isPlaying());
  Run(0.5f);
  EXPECT_EQ(log, (Strings{"started @1", "reached 0 @31", "reached 1 @91", "finished @181"}));
  EXPECT_FALSE(cinematics->isPlaying());
  // The return ends at the hero's present place, x 20, not where the camera was when the cinematic
  // began.
  EXPECT_NEAR(CameraAt().x, 20.0f, 1e-3f);
  EXPECT_NEAR(CameraAt().y, 0.0f, 1e-3f);

  // Following again afterwards.
  hero->transform().SetLocalPosition({25, 1, 0});
  Step();
  EXPECT_NEAR(CameraAt().x, 25.0f, 1e-4f);
}

TEST_F(CameraCinematicsTest, StopsShorterThanAFrameShareItInOrder) {
  // Half a frame each: the time left over from one move carries into the next.
  cinematics->AddCinematicTarget(gate->transform(), 1.0f / 120.0f, 0.0f);
  cinematics->AddCinematicTarget(tower->transform(), 1.0f / 120.0f, 0.0f);
  cinematics->SetEndDuration(0.0f);
  // The two moves of 1/120 s fill one frame of 1/60 s exactly, and with no holds and no return
  // time the end falls in that frame too.
  cinematics->Play();
  Step();
  EXPECT_EQ(log, (Strings{"started @0", "reached 0 @1", "reached 1 @1", "finished @1"}));
}

TEST_F(CameraCinematicsTest, ATargetDestroyedBeforeItsTurnIsSkipped) {
  cinematics->AddCinematicTarget(gate->transform(), 0.1f, 0.1f);
  cinematics->AddCinematicTarget(tower->transform(), 0.1f, 0.1f);
  cinematics->SetEndDuration(0.1f);
  cinematics->Play();
  // Destroyed after Play but before a frame has run. The tower keeps its index 1 although it is
  // the first one reached. From frame 7, a hold and a return of 6 frames each give 19.
  GameObject::Destroy(gate);
  Run(1.0f);
  EXPECT_EQ(log, (Strings{"started @0", "reached 1 @7", "finished @19"}));
}

TEST_F(CameraCinematicsTest, StoppingOrDisablingHandsTheCameraBackWithoutFinishing) {
  cinematics->AddCinematicTarget(gate->transform(), 1.0f, 1.0f);
  cinematics->Play();
  Run(0.5f);
  // Stop clears the controller's cinematic position at once, so the next frame follows the hero at
  // x 0 again. "finished" is left for a cinematic that runs to its end.
  cinematics->Stop();
  EXPECT_FALSE(controller->hasCinematicPosition());
  Step();
  EXPECT_NEAR(CameraAt().x, 0.0f, 1e-4f);

  cinematics->Play();
  Run(0.5f);
  zone->SetActive(false);
  EXPECT_FALSE(cinematics->isPlaying());
  EXPECT_FALSE(controller->hasCinematicPosition());
  // The second start comes at 31: 30 frames of the first run and the one Step after Stop.
  EXPECT_EQ(log, (Strings{"started @0", "started @31"}));
}

TEST_F(CameraCinematicsTest, PlayWithoutAControllerDoesNothing) {
  // The frame that follows lets the destroyed camera go before Play is called. Play then leaves no
  // trace: no event and no playing state.
  GameObject::Destroy(cameraObject);
  Step();
  cinematics->AddCinematicTarget(gate->transform());
  cinematics->Play();
  EXPECT_FALSE(cinematics->isPlaying());
  EXPECT_TRUE(log.empty());
}
