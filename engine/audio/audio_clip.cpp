/*
 * Derives length, peak level and 16-bit samples from a clip's float samples.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

float AudioClip::seconds() const {
  // 22050 samples at 44100 per second give 0.5; a default clip has rate 0 and gives 0 instead of
  // dividing by it.
  return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f;
}

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

std::vector<std::int16_t> AudioClip::ToPcm16() const {
  std::vector<std::int16_t> pcm(samples_.size());
  std::transform(samples_.begin(), samples_.end(), pcm.begin(), [](float s) {
    // Clamping first keeps the product within 16 bits: 1.5 becomes 32767 and -1 becomes -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  return pcm;
}

}  // namespace engine
