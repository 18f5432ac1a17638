#pragma once

#include "engine/camera2d/camera_cinematics.hpp"
#include "engine/core/component.hpp"
#include "engine/core/connection.hpp"
#include "engine/core/ref.hpp"

namespace game {

// A stretch of the level where the camera shows something on its own while the hero waits:
// the hero running into its area plays the cinematic; the path stops until it is over.
class CameraCinema : public engine::Component {
 public:
  // The cinematic on the same object (taken at start).
  engine::Ref<engine::CameraCinematics> cinematics;

  // The cinematic starts: the hero idles and the path stops.
  void OnStart();
  // A point of the cinematic is reached.
  void OnTargetReached(int targetIdx);
  // The cinematic is over: the hero runs and the path goes on.
  void OnFinished();

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  engine::Connection started_;
  engine::Connection reached_;
  engine::Connection finished_;
};

}  // namespace game
