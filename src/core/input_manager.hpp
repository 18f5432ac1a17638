#pragma once

#include "core/update_mono_beha.hpp"

namespace game {

// Turns the pointer into this frame's tap and hold flags, publishes the frame time gameplay
// runs on, and eases the global time scale towards its target (slow motion).
class InputManager : public UpdateMonoBeha {
 public:
  // The first touch of this frame is over a UI element.
  bool uiFocus = false;
  // The primary pointer went down this frame, not over the UI.
  bool press = false;
  // The primary pointer is down this frame, not over the UI.
  bool hold = false;
  // This frame's scaled frame time, seconds.
  float deltaTime = 0.0f;
  // Smoothing time of the time-scale easing, seconds.
  float smootTimeScale = 0.25f;
  // Rate carried by the easing from frame to frame.
  float velo = 0.0f;

  // The time scale the global one eases towards: 1 normal play, 0.2 slow motion.
  float targetTimeScale() const { return targetTimeScale_; }
  void SetTargetTimeScale(float value) { targetTimeScale_ = value; }

  // Back to normal speed as the target.
  void Init();
  // The per-frame input and time-scale step; the level controller calls it before its states.
  void OnUpdate() override;

  // One step of critically damped smoothing of `current` towards `target` over `smoothTime`
  // seconds, carrying `velocity`; never overshoots (then the velocity is zeroed).
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

 private:
  float targetTimeScale_ = 1.0f;
};

}  // namespace game
