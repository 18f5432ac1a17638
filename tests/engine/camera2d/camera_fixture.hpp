#pragma once

#include <gtest/gtest.h>

#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "support/engine_fixture.hpp"

namespace testing_support {

// A portrait screen, a camera of orthographic size 5 at z -10 driven by a controller without
// smoothing, and a hero to follow.
class CameraFixture : public EngineFixture {
 protected:
  CameraFixture() {
    engine::Screen::SetSize(1080, 1920);
    cameraObject->transform().SetLocalPosition({0, 0, -10});
    camera->SetOrthographicSize(5.0f);
    controller->SetSmoothness(0.0f, 0.0f);
  }

  static engine::GameObject* Body(const char* name, engine::Vector3 at) {
    engine::GameObject* body = engine::GameObject::Create(name);
    body->transform().SetLocalPosition(at);
    return body;
  }
  engine::Vector3 CameraAt() const { return cameraObject->transform().position(); }
  // The camera is at `xy`, still at the depth it was given.
  void ExpectCameraAt(engine::Vector2 xy, float tolerance = 1e-3f) const {
    const engine::Vector3 at = CameraAt();
    EXPECT_NEAR(at.x, xy.x, tolerance);
    EXPECT_NEAR(at.y, xy.y, tolerance);
    EXPECT_EQ(at.z, -10.0f);
  }
  // Steps until `seconds` of game time have passed (at 60 frames per second).
  void Run(float seconds) { Steps(static_cast<int>(seconds * 60.0f + 0.5f)); }

  engine::GameObject* cameraObject = engine::GameObject::Create("camera");
  engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
  engine::CameraController2D* controller = cameraObject->AddComponent<engine::CameraController2D>();
  engine::GameObject* hero = Body("hero", {0, 0, 0});
};

}  // namespace testing_support
