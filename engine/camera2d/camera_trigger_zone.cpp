/*
 * Turns the position of one point into enter and exit events. Update gathers game time until a
 * test is due, then Test picks the point, compares it with Rect and calls a hook only when the
 * result differs from inside_. The zone starts as outside, so a first test that finds the point
 * outside fires nothing.
 */
#include "engine/camera2d/camera_trigger_zone.hpp"

#include <optional>

#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/camera2d/eased_float.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace engine {

void CameraTriggerZone::SetRect(Vector2 size, Vector2 offset) {
  size_ = size;
  offset_ = offset;
}

WorldRect CameraTriggerZone::Rect() const {
  const Vector2 centre = transform().position().xy() + offset_;
  return {centre - size_ * 0.5f, centre + size_ * 0.5f};
}

void CameraTriggerZone::SetTestTarget(Transform* target) {
  testTarget_ = target != nullptr ? &target->gameObject() : nullptr;
}

CameraController2D* CameraTriggerZone::controller() {
  if (!controller_) controller_ = CameraController2D::Find();
  return controller_.Get();
}

void CameraTriggerZone::EnteredTrigger() { onEntered.Invoke(); }

void CameraTriggerZone::ExitedTrigger() { onExited.Invoke(); }

void CameraTriggerZone::Update() {
  sinceTest_ += Time::deltaTime();
  if (sinceTest_ + EasedFloat::kTimeSlack < checkInterval_) return;
  sinceTest_ = 0.0f;
  Test();
}

void CameraTriggerZone::Test() {
  std::optional<Vector2> point;
  // Once an object was chosen, its loss does not fall back to the midpoint.
  if (testTarget_.WasSet()) {
    if (const GameObject* target = testTarget_.Get()) point = target->transform().position().xy();
  } else if (CameraController2D* c = controller()) {
    point = c->TargetsMidPoint();
  }
  // Nothing to test (no targets, or the tested object is gone): the zone keeps its state.
  if (!point) return;
  const bool inside = Rect().Contains(*point);
  if (inside == inside_) return;
  // Stored before the hook runs, so insideTrigger() already gives the new state there.
  inside_ = inside;
  if (inside)
    EnteredTrigger();
  else
    ExitedTrigger();
}

}  // namespace engine
