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

float Envelope(const SoundRecipe::Layer& layer, float t) {
  float level = 1.0f;
  if (t < layer.attack) {
    level = t / layer.attack;
  } else if (layer.decay > 0.0f) {
    level = std::exp(-(t - layer.attack) / layer.decay);
  }
  const float fade = std::min(kTailFade, layer.length * 0.25f);
  const float left = layer.length - t;
  if (left < fade) level *= std::max(0.0f, left / fade);
  return level;
}

// The frequency at `progress` (0 to 1) of an exponential glide from `from` to `to`.
float Glide(float from, float to, float progress) { return from * std::pow(to / from, progress); }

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
  const auto count = static_cast<std::size_t>(std::lround(layer.length * rate));
  NoiseSource noise;
  // The string of a pluck: one period of noise, averaged as it goes round.
  std::vector<float> string;
  if (layer.kind == SoundRecipe::Kind::Pluck) {
    string.resize(std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(rate / layer.frequency))));
    for (float& s : string) s = noise.Next();
  }
  float phase = 0.0f;     // in cycles, for the sweep and the blip
  float filtered = 0.0f;  // the low-pass state of the noise
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float progress = t / layer.length;
    float value = 0.0f;
    switch (layer.kind) {
      case SoundRecipe::Kind::Pluck: {
        const std::size_t at = i % string.size();
        value = string[at];
        string[at] = 0.498f * (string[at] + string[(at + 1) % string.size()]);
        break;
      }
      case SoundRecipe::Kind::Noise: {
        const float cutoff = Glide(layer.frequency, layer.frequencyEnd, progress);
        filtered += (1.0f - std::exp(-kTwoPi * cutoff / rate)) * (noise.Next() - filtered);
        value = filtered;
        break;
      }
      case SoundRecipe::Kind::Sweep:
        value = std::sin(kTwoPi * phase);
        phase += Glide(layer.frequency, layer.frequencyEnd, progress) / rate;
        break;
      case SoundRecipe::Kind::Bell:
        for (float partial : layer.partials) value += std::sin(kTwoPi * partial * t);
        value /= static_cast<float>(std::max<std::size_t>(1, layer.partials.size()));
        break;
      case SoundRecipe::Kind::Blip:
        value = phase < 0.5f ? 1.0f : -1.0f;
        phase += layer.frequency / rate;
        break;
    }
    if (phase >= 1.0f) phase -= std::floor(phase);
    out[first + i] += layer.gain * Envelope(layer, t) * value;
  }
}

}  // namespace engine
