#include "engine/skeleton/track_entry.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// With a duration of 2, a track time of 5 gives 1 when looping and 2 otherwise; a looping track at
// exactly 4 gives 0.
float TrackEntry::AnimationTime() const {
  const float duration = animation_->duration;
  const float t = std::max(trackTime_, 0.0f);
  if (duration <= 0.0f) return 0.0f;
  if (loop_) return std::fmod(t, duration);
  return std::min(t, duration);
}

float TrackEntry::MixWeight() const {
  if (mixingFrom_ == nullptr || mixDuration_ <= 0.0f) return 1.0f;
  return std::clamp(mixTime_ / mixDuration_, 0.0f, 1.0f);
}

}  // namespace engine
