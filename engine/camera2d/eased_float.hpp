#pragma once

#include "engine/tween/ease.hpp"

namespace engine {

// A number moved from one value to another over a duration; its owner advances it with the
// time base it runs on, so it stops whenever the owner does. Plain value type.
class EasedFloat {
 public:
  // Seconds short of a duration that still count as arrived: frame times summed in floats fall
  // a hair short of round durations (60 frames of 1/60 s add up to 0.9999997).
  static constexpr float kTimeSlack = 1e-5f;

  // Starts moving from `from` to `to` over `duration` seconds; 0 or less arrives at once.
  void Start(float from, float to, float duration, Ease ease);
  // Advances the move by `seconds` and returns the value; nothing changes once arrived.
  float Advance(float seconds);
  float value() const { return value_; }
  // True until the move has arrived.
  bool running() const { return running_; }

 private:
  float from_ = 0.0f;
  float to_ = 0.0f;
  float duration_ = 0.0f;
  float elapsed_ = 0.0f;
  float value_ = 0.0f;
  Ease ease_ = Ease::Linear;
  bool running_ = false;
};

}  // namespace engine
