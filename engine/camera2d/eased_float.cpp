/*
 * Keeps a timed value: Start sets the range and Advance eases along it, ending exactly on the
 * goal.
 */
#include "engine/camera2d/eased_float.hpp"

namespace engine {

void EasedFloat::Start(float from, float to, float duration, Ease ease) {
  from_ = from;
  to_ = to;
  duration_ = duration;
  elapsed_ = 0.0f;
  ease_ = ease;
  // Advance divides by the duration only while running, so never by zero.
  running_ = duration > 0.0f;
  value_ = running_ ? from : to;
}

float EasedFloat::Advance(float seconds) {
  if (!running_) return value_;
  elapsed_ += seconds;
  if (elapsed_ + kTimeSlack >= duration_) {
    running_ = false;
    value_ = to_;
  } else {
    value_ = from_ + (to_ - from_) * EaseValue(ease_, elapsed_ / duration_);
  }
  return value_;
}

}  // namespace engine
