#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A mono sound held in memory as float samples in [-1, 1] at one sample rate.
class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  // The name the clip is played by.
  const std::string& name() const { return name_; }
  // Samples per second.
  int sampleRate() const { return sampleRate_; }
  // The samples, one per frame.
  const std::vector<float>& samples() const { return samples_; }
  // The length in seconds.
  float seconds() const;
  // The largest absolute sample.
  float Peak() const;
  // The samples as signed 16-bit values, full scale at 32767.
  std::vector<std::int16_t> ToPcm16() const;

 private:
  std::string name_;
  int sampleRate_ = 0;
  std::vector<float> samples_;
};

}  // namespace engine
