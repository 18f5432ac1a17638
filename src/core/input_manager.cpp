/*
 * Samples the pointer once a frame into press and hold flags, then moves the global time scale one
 * smoothed step towards its target. The UI test has to come first because both flags depend on it,
 * and the easing carries its velocity from one frame to the next.
 */
#include "core/input_manager.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/platform/input.hpp"
#include "engine/ui/ui_input.hpp"

namespace game {

void InputManager::Init() { targetTimeScale_ = 1.0f; }

float InputManager::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  // Passing the target would be an overshoot: stop exactly there.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

void InputManager::OnUpdate() {
  deltaTime = engine::Time::deltaTime();

  // On a phone the first finger decides; on the desktop the mouse is that finger.
  if (engine::Input::touchCount() > 0) {
    uiFocus = engine::UiInput::IsOverUi(engine::Input::GetTouch(0).position);
  } else if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0)) {
    uiFocus = engine::UiInput::IsOverUi(engine::Input::mousePosition());
  } else {
    uiFocus = false;
  }
  press = engine::Input::GetMouseButtonDown(0) && !uiFocus;
  hold = engine::Input::GetMouseButton(0) && !uiFocus;

  const float scale = engine::Time::timeScale();
  if (scale != targetTimeScale_) {
    const float eased = SmoothDamp(scale, targetTimeScale_, velo, smootTimeScale, deltaTime);
    // Within 0.01 the target itself is stored, so 0.995 becomes 1 and the exact comparison above
    // ends the easing. At scale 0 the scaled step is 0 too, so a frozen game stays frozen until
    // the scale is set elsewhere.
    engine::Time::SetTimeScale(std::fabs(targetTimeScale_ - eased) < 0.01f ? targetTimeScale_ : eased);
  }
}

}  // namespace game
