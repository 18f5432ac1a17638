#pragma once

#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/audio/music_recipe.hpp"

namespace engine {

// Renders music recipes into loop clips: every note is a sound of the clip synthesiser laid on
// the loop's grid, and a note still ringing at the end of the loop goes on at its start, so the
// clip played round and round has no seam.
class MusicSynth {
 public:
  // Renders at `sampleRate` samples per second.
  explicit MusicSynth(int sampleRate);

  // The loop of `recipe`: tempo x bars long, its voices mixed, clipped to [-1, 1].
  AudioClip Render(const MusicRecipe& recipe) const;
  // The sound of one note or chord of `instrument`, held `heldSeconds`, at `gain`.
  static SoundRecipe NoteRecipe(MusicRecipe::Instrument instrument, const std::vector<float>& hertz, float heldSeconds,
                                float gain);

 private:
  ClipSynth synth_;
};

}  // namespace engine
