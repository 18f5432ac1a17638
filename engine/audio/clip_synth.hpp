#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sound_recipe.hpp"

namespace engine {

// Renders sound recipes into clips. The same recipe gives the same samples on every run: the
// noise comes from a fixed seed, not from the game's random source.
class ClipSynth {
 public:
  // Renders at `sampleRate` samples per second.
  explicit ClipSynth(int sampleRate);

  // The clip of `recipe`: its layers mixed, as long as its last layer, clipped to [-1, 1].
  AudioClip Render(const SoundRecipe& recipe) const;
  // Samples per second.
  int sampleRate() const { return sampleRate_; }

 private:
  void AddLayer(const SoundRecipe::Layer& layer, std::vector<float>& out) const;

  int sampleRate_;
};

}  // namespace engine
