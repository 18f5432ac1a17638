#pragma once

#include <string>

#include "engine/skeleton/animation.hpp"

namespace engine {

// One animation played on a track of an AnimationState: set now, or queued to follow the
// entry before it. Owned by the state; valid until its End notice has been delivered (the
// state reuses it afterwards).
class TrackEntry {
 public:
  const Animation& animation() const { return *animation_; }
  const std::string& animationName() const { return animation_->name; }
  int trackIndex() const { return trackIndex_; }
  // True for the entry SetEmptyAnimation / AddEmptyAnimation made.
  bool IsEmptyAnimation() const { return animation_ == &Animation::Empty(); }

  // Plays the animation again and again.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Seconds of cross-fade from the entry it replaces (0: switch at once). Read when the
  // fade runs, so it may be set right after SetAnimation / AddAnimation.
  float mixDuration() const { return mixDuration_; }
  void SetMixDuration(float seconds) { mixDuration_ = seconds; }
  // Speed of this entry relative to the state (1 normal, 0 frozen).
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }

  // A queued entry starts when the entry before it has played this many seconds.
  float delay() const { return delay_; }
  // Seconds played since it started (negative while it waits on an empty track).
  float trackTime() const { return trackTime_; }
  // Where in the animation it is: wrapped for a loop, held at the end otherwise.
  float AnimationTime() const;
  // Seconds of its fade-in so far.
  float mixTime() const { return mixTime_; }
  // Weight of this entry against the one it fades from, 0..1.
  float MixWeight() const;
  // Play-throughs finished so far.
  int completedCount() const { return completed_; }
  // The entry queued after it, or nullptr.
  TrackEntry* next() const { return next_; }
  // The entry it is fading from, or nullptr.
  TrackEntry* mixingFrom() const { return mixingFrom_; }

 private:
  friend class AnimationState;

  const Animation* animation_ = &Animation::Empty();
  int trackIndex_ = 0;
  bool loop_ = false;
  float mixDuration_ = 0.0f;
  float timeScale_ = 1.0f;
  float delay_ = 0.0f;
  float trackTime_ = 0.0f;
  float mixTime_ = 0.0f;
  int completed_ = 0;
  bool advanced_ = false;  // has played at least once (so a key at 0 is behind it)
  bool shown_ = false;     // has been applied to a skeleton at least once
  bool started_ = false;   // its Start notice was queued
  TrackEntry* next_ = nullptr;
  TrackEntry* mixingFrom_ = nullptr;
  TrackEntry* mixingTo_ = nullptr;
};

}  // namespace engine
