/*
 * Plays a list of camera stops as a state machine: Moving to a stop, Holding there, and Returning
 * once the list is used up. Play notes the camera's position and begins leg 0; Update then feeds
 * each frame's game time to Advance, which spends it across the phases. Positions go through Place
 * to the controller, which applies them in its own LateUpdate. placed_ keeps the last position
 * asked for, and the next leg starts from it.
 */
#include "engine/camera2d/camera_cinematics.hpp"

#include <algorithm>

#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/camera2d/eased_float.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace engine {

void CameraCinematics::AddCinematicTarget(Transform& target, float easeInDuration, float holdDuration) {
  targets_.push_back({&target.gameObject(), easeInDuration, holdDuration});
}

void CameraCinematics::Play() {
  if (playing_) return;
  if (!controller_) controller_ = CameraController2D::Find();
  CameraController2D* controller = controller_.Get();
  if (controller == nullptr) return;
  playing_ = true;
  placed_ = controller->CameraPosition();
  controller->SetCinematicPosition(placed_);
  BeginLeg(0);
  onCinematicStarted.Invoke();
}

void CameraCinematics::Stop() {
  if (!playing_) return;
  playing_ = false;
  if (CameraController2D* controller = controller_.Get()) controller->ClearCinematicPosition();
}

// Update no longer runs once disabled, so without this the controller would keep the last
// cinematic position and not return to following.
void CameraCinematics::OnDisable() { Stop(); }

void CameraCinematics::Update() {
  if (playing_) Advance(Time::deltaTime());
}

void CameraCinematics::BeginLeg(std::size_t index) {
  index_ = index;
  elapsed_ = 0.0f;
  from_ = placed_;
  phase_ = index < targets_.size() ? Phase::Moving : Phase::Returning;
}

void CameraCinematics::Place(Vector2 position) {
  placed_ = position;
  if (CameraController2D* controller = controller_.Get()) controller->SetCinematicPosition(position);
}

bool CameraCinematics::MoveTowards(Vector2 goal, float duration, float& seconds) {
  const float left = duration - elapsed_;
  // With 0.1 s of a move left and a 0.25 s frame, this branch is skipped and 0.15 s goes on to the
  // next phase. The division is reached only with a duration above zero.
  if (seconds + EasedFloat::kTimeSlack < left) {
    elapsed_ += seconds;
    seconds = 0.0f;
    Place(Vector2::Lerp(from_, goal, EaseValue(Ease::InOutQuad, elapsed_ / duration)));
    return false;
  }
  seconds -= std::max(left, 0.0f);
  Place(goal);
  return true;
}

// Phases hand their left-over time to the next one, so zero-length moves and holds pass
// within the frame and the timing does not drift by a frame per stop.
void CameraCinematics::Advance(float seconds) {
  while (playing_) {
    CameraController2D* controller = controller_.Get();
    if (controller == nullptr) {
      playing_ = false;
      return;
    }
    if (phase_ == Phase::Returning) {
      if (!MoveTowards(controller->FollowGoal(), endDuration_, seconds)) return;
      // The state is settled before the listeners run, so one of them may call Play again; the
      // return keeps that new run from using up this frame's time.
      playing_ = false;
      controller->ClearCinematicPosition();
      onCinematicFinished.Invoke();
      return;
    }
    // A listener may have shortened the list; what is left is the way back.
    if (index_ >= targets_.size()) {
      BeginLeg(index_);
      continue;
    }
    const GameObject* target = targets_[index_].target.Get();
    if (target == nullptr) {
      BeginLeg(index_ + 1);
      continue;
    }
    // Read afresh on each pass, so a moving target is tracked during both the move and the hold.
    const Vector2 at = target->transform().position().xy();
    if (phase_ == Phase::Moving) {
      if (!MoveTowards(at, targets_[index_].easeInDuration, seconds)) return;
      phase_ = Phase::Holding;
      elapsed_ = 0.0f;
      onCinematicTargetReached.Invoke(static_cast<int>(index_));
      continue;
    }
    Place(at);
    const float left = targets_[index_].holdDuration - elapsed_;
    if (seconds + EasedFloat::kTimeSlack < left) {
      elapsed_ += seconds;
      return;
    }
    seconds -= std::max(left, 0.0f);
    BeginLeg(index_ + 1);
  }
}

}  // namespace engine
