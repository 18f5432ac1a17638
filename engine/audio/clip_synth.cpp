#include "engine/audio/clip_synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The last few milliseconds of every layer fade to silence, so a cut never clicks.
constexpr float kTailFade = 0.005f;

// White noise in [-1, 1] from a fixed seed (xorshift).
class NoiseSource {
 public:
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(state_ >> 40) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint64_t state_ = 0x9e3779b97f4a7c15ull;
};

// The level of a layer sample by sample: a linear attack, then an exponential fall, and a short
// fade at the very end. Stepped by multiplication: an exp() a sample cost more than the voice.
class Envelope {
 public:
  Envelope(const SoundRecipe::Layer& layer, float rate, std::size_t count)
      : attack_(layer.attack * rate),
        fall_(layer.decay > 0.0f ? std::exp(-1.0f / (layer.decay * rate)) : 1.0f),
        fade_(std::min(kTailFade, layer.length * 0.25f) * rate),
        count_(static_cast<float>(count)) {}

  // The level of sample `i`; called for every sample in order.
  float Next(std::size_t i) {
    const float at = static_cast<float>(i);
    float level = 1.0f;
    if (at < attack_) {
      level = at / attack_;
    } else {
      level = held_;
      held_ *= fall_;
    }
    const float left = count_ - at;
    if (left < fade_) level *= std::max(0.0f, left / fade_);
    return level;
  }

 private:
  float attack_;  // in samples
  float fall_;    // the factor from one sample to the next after the attack
  float fade_;    // in samples
  float count_;
  float held_ = 1.0f;
};

// An exponential glide from `from` to `to` hertz over `count` samples, one multiplication a step.
class Glide {
 public:
  Glide(float from, float to, std::size_t count)
      : hertz_(from), step_(count > 0 ? std::pow(to / from, 1.0f / static_cast<float>(count)) : 1.0f) {}
  // The frequency of this sample; then moves on to the next.
  float Next() {
    const float now = hertz_;
    hertz_ *= step_;
    return now;
  }

 private:
  float hertz_;
  float step_;
};

// Samples between updates of the noise filter's coefficient: the cutoff glides slowly enough.
constexpr std::size_t kFilterUpdate = 16;

}  // namespace

ClipSynth::ClipSynth(int sampleRate) : sampleRate_(sampleRate) {}

AudioClip ClipSynth::Render(const SoundRecipe& recipe) const {
  float end = 0.0f;
  for (const SoundRecipe::Layer& layer : recipe.layers) end = std::max(end, layer.start + layer.length);
  std::vector<float> samples(static_cast<std::size_t>(std::ceil(end * static_cast<float>(sampleRate_))), 0.0f);
  for (const SoundRecipe::Layer& layer : recipe.layers) AddLayer(layer, samples);
  for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
  return AudioClip(recipe.name, sampleRate_, std::move(samples));
}

void ClipSynth::AddLayer(const SoundRecipe::Layer& layer, std::vector<float>& out) const {
  const float rate = static_cast<float>(sampleRate_);
  const auto first = static_cast<std::size_t>(std::lround(layer.start * rate));
  if (first >= out.size()) return;
  const std::size_t count =
      std::min(static_cast<std::size_t>(std::lround(layer.length * rate)), out.size() - first);
  float* const to = out.data() + first;
  Envelope envelope(layer, rate, count);
  Glide glide(layer.frequency, layer.frequencyEnd, count);
  NoiseSource noise;
  float phase = 0.0f;  // in cycles
  switch (layer.kind) {
    case SoundRecipe::Kind::Pluck: {
      // The string of a pluck: one period of noise, averaged with its neighbour as it goes
      // round. The averaging takes half a sample off the loop, and a whole number of samples
      // is out of tune for high notes, so an all-pass filter adds the fraction left over.
      const float period = rate / layer.frequency;
      const std::size_t length = std::max<std::size_t>(2, static_cast<std::size_t>(std::floor(period + 0.4f)));
      const float fraction = period - static_cast<float>(length) + 0.5f;  // in [0.1, 1.1)
      const float tune = (1.0f - fraction) / (1.0f + fraction);
      std::vector<float> string(length);
      for (float& s : string) s = noise.Next();
      float passIn = 0.0f;
      float passOut = 0.0f;
      std::size_t at = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const std::size_t next = at + 1 == string.size() ? 0 : at + 1;
        const float value = string[at];
        const float averaged = 0.498f * (value + string[next]);
        passOut = tune * averaged + passIn - tune * passOut;
        passIn = averaged;
        string[at] = passOut;
        at = next;
        to[i] += layer.gain * envelope.Next(i) * value;
      }
      break;
    }
    case SoundRecipe::Kind::Noise: {
      float filtered = 0.0f;
      float pull = 0.0f;
      for (std::size_t i = 0; i < count; ++i) {
        const float cutoff = glide.Next();
        if (i % kFilterUpdate == 0) pull = 1.0f - std::exp(-kTwoPi * cutoff / rate);
        filtered += pull * (noise.Next() - filtered);
        to[i] += layer.gain * envelope.Next(i) * filtered;
      }
      break;
    }
    case SoundRecipe::Kind::Sweep:
      for (std::size_t i = 0; i < count; ++i) {
        to[i] += layer.gain * envelope.Next(i) * std::sin(kTwoPi * phase);
        phase += glide.Next() / rate;
        if (phase >= 1.0f) phase -= 1.0f;
      }
      break;
    case SoundRecipe::Kind::Bell: {
      const float share = layer.gain / static_cast<float>(std::max<std::size_t>(1, layer.partials.size()));
      std::vector<float> level(count);
      for (std::size_t i = 0; i < count; ++i) level[i] = share * envelope.Next(i);
      for (float partial : layer.partials) {
        const float step = partial / rate;
        phase = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
          to[i] += level[i] * std::sin(kTwoPi * phase);
          phase += step;
          if (phase >= 1.0f) phase -= 1.0f;
        }
      }
      break;
    }
    case SoundRecipe::Kind::Blip: {
      const float step = layer.frequency / rate;
      for (std::size_t i = 0; i < count; ++i) {
        to[i] += layer.gain * envelope.Next(i) * (phase < 0.5f ? 1.0f : -1.0f);
        phase += step;
        if (phase >= 1.0f) phase -= 1.0f;
      }
      break;
    }
  }
}

}  // namespace engine
