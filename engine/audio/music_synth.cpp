#include "engine/audio/music_synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

namespace engine {
namespace {

using Instrument = MusicRecipe::Instrument;
using Kind = SoundRecipe::Kind;

// The shape of an instrument's notes: the layer kind, its envelope, and how long the note rings
// on after it is let go (or, for the drums, how long it lasts whatever the pattern holds).
struct Voicing {
  Kind kind;
  float attack;
  float decay;
  float ring;
  bool fixedLength;
  float glideFrom;  // the start frequency as a multiple of the note's (the end is the note)
};

Voicing VoicingOf(Instrument instrument) {
  switch (instrument) {
    case Instrument::Pluck: return {Kind::Pluck, 0.002f, 0.35f, 0.35f, false, 1.0f};
    case Instrument::Square: return {Kind::Blip, 0.006f, 0.6f, 0.01f, false, 1.0f};
    case Instrument::Sine: return {Kind::Sweep, 0.01f, 0.0f, 0.01f, false, 1.0f};
    case Instrument::Bell: return {Kind::Bell, 0.003f, 0.35f, 0.6f, false, 1.0f};
    case Instrument::Kick: return {Kind::Sweep, 0.001f, 0.08f, 0.25f, true, 4.0f};
    case Instrument::Hat: return {Kind::Noise, 0.0005f, 0.02f, 0.06f, true, 1.0f};
    case Instrument::Snare: return {Kind::Noise, 0.001f, 0.07f, 0.2f, true, 1.0f};
  }
  return {Kind::Sweep, 0.01f, 0.0f, 0.01f, false, 1.0f};
}

}  // namespace

MusicSynth::MusicSynth(int sampleRate) : synth_(sampleRate) {}

SoundRecipe MusicSynth::NoteRecipe(Instrument instrument, const std::vector<float>& hertz, float heldSeconds, float gain) {
  const Voicing voicing = VoicingOf(instrument);
  SoundRecipe recipe;
  // A chord's notes share the voice's level, so a triad is not three times as loud as one note.
  const float each = gain / std::sqrt(static_cast<float>(std::max<std::size_t>(1, hertz.size())));
  for (float f : hertz) {
    SoundRecipe::Layer layer;
    layer.kind = voicing.kind;
    layer.length = voicing.fixedLength ? voicing.ring : heldSeconds + voicing.ring;
    layer.attack = std::min(voicing.attack, layer.length * 0.5f);
    layer.decay = voicing.decay;
    layer.gain = each;
    layer.frequency = f * voicing.glideFrom;
    layer.frequencyEnd = voicing.kind == Kind::Noise ? f * 0.5f : f;
    if (voicing.kind == Kind::Bell) layer.partials = {f, 2.0f * f};
    recipe.layers.push_back(std::move(layer));
  }
  return recipe;
}

AudioClip MusicSynth::Render(const MusicRecipe& recipe) const {
  const double rate = synth_.sampleRate();
  const double stepSeconds = recipe.StepSeconds();
  const int loopSteps = recipe.LoopSteps();
  const auto length = static_cast<std::size_t>(std::llround(stepSeconds * loopSteps * rate));
  std::vector<float> loop(length, 0.0f);
  if (length == 0) return AudioClip(recipe.name, synth_.sampleRate(), std::move(loop));
  for (const MusicRecipe::Voice& voice : recipe.voices) {
    if (voice.patternSteps <= 0) continue;
    // A note sounds the same each time it comes round, and a pattern plays the same note often:
    // each distinct note of a voice is rendered once.
    std::map<std::pair<int, std::vector<float>>, AudioClip> rendered;
    for (const MusicRecipe::Note& note : voice.notes) {
      auto [sound, fresh] = rendered.try_emplace({note.steps, note.hertz});
      if (fresh) {
        sound->second = synth_.Render(
            NoteRecipe(voice.instrument, note.hertz, static_cast<float>(stepSeconds * note.steps), voice.gain));
      }
      const std::vector<float>& samples = sound->second.samples();
      for (int step = note.step; step < loopSteps; step += voice.patternSteps) {
        std::size_t at = static_cast<std::size_t>(std::llround(stepSeconds * step * rate)) % length;
        // Up to the end of the loop, then on from its start.
        for (std::size_t done = 0; done < samples.size();) {
          const std::size_t run = std::min(samples.size() - done, length - at);
          for (std::size_t i = 0; i < run; ++i) loop[at + i] += samples[done + i];
          done += run;
          at = 0;
        }
      }
    }
  }
  for (float& s : loop) s = std::clamp(s, -1.0f, 1.0f);
  return AudioClip(recipe.name, synth_.sampleRate(), std::move(loop));
}

}  // namespace engine
