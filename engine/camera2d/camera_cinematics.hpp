#pragma once

#include <vector>

#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/core/listener_list.hpp"

namespace engine {

class Transform;

// A cinematic move of the camera: it takes the camera from its controller, eases to each stop
// in turn and holds there, then eases back to the followed targets and hands the camera back.
// Runs on game time in Update; the controller places the camera in its LateUpdate.
class CameraCinematics : public Component {
 public:
  struct CinematicTarget {
    Ref<GameObject> target;
    float easeInDuration = 1.0f;
    float holdDuration = 1.0f;
  };

  // Appends a stop: ease to `target` over `easeInDuration` game seconds, then hold `holdDuration`.
  void AddCinematicTarget(Transform& target, float easeInDuration = 1.0f, float holdDuration = 1.0f);
  const std::vector<CinematicTarget>& targets() const { return targets_; }
  // Seconds of the move back to the followed targets after the last stop (1 by default).
  float endDuration() const { return endDuration_; }
  void SetEndDuration(float seconds) { endDuration_ = seconds; }
  // The controller to drive; when unset (or gone), the first active one, looked up by Play.
  void SetController(CameraController2D* controller) { controller_ = controller; }

  // Starts the cinematic and fires onCinematicStarted at once; ignored while playing or with no controller.
  void Play();
  // Ends a playing cinematic at once, handing the camera back to following; fires nothing.
  void Stop();
  bool isPlaying() const { return playing_; }

  // Fired by Play.
  ListenerList<> onCinematicStarted;
  // Fired on arriving at a stop, with its index; a stop whose target is gone is skipped silently.
  ListenerList<int> onCinematicTargetReached;
  // Fired once the camera is back on its followed targets.
  ListenerList<> onCinematicFinished;

  void Update() override;
  void OnDisable() override;

 private:
  enum class Phase { Moving, Holding, Returning };
  void Advance(float seconds);
  // Moves towards `goal` for up to `seconds`; true (with the time left over) once arrived.
  bool MoveTowards(Vector2 goal, float duration, float& seconds);
  void BeginLeg(std::size_t index);
  void Place(Vector2 position);

  std::vector<CinematicTarget> targets_;
  float endDuration_ = 1.0f;
  Ref<CameraController2D> controller_;
  bool playing_ = false;
  Phase phase_ = Phase::Moving;
  std::size_t index_ = 0;
  float elapsed_ = 0.0f;
  Vector2 from_;
  Vector2 placed_;
};

}  // namespace engine
