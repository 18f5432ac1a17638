// Synthesising every shipped clip, as the game does once at start: the sound effects and the
// music loops together should take under 150 ms on one core.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_loader.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/audio/music_synth.hpp"

namespace {

constexpr int kSampleRate = 44100;

// The shipped recipes, or an error on `state` when they do not read.
bool ReadShipped(benchmark::State& state, engine::AudioClipLoader::Recipes& recipes) {
  std::vector<std::string> faults;
  recipes = engine::AudioClipLoader::ReadRecipes(SLOWSHOT_BENCH_CONTENT_DIR, faults);
  if (!faults.empty() || recipes.sounds.empty() || recipes.music.empty()) {
    state.SkipWithError("the shipped sounds and music did not read");
    return false;
  }
  return true;
}

// Renders every recipe of `recipes` with `synth` once an iteration.
template <class Synth, class Recipe>
void RenderEach(benchmark::State& state, const Synth& synth, const std::vector<Recipe>& recipes) {
  double seconds = 0.0;
  for (auto _ : state) {
    seconds = 0.0;
    for (const Recipe& recipe : recipes) {
      const engine::AudioClip clip = synth.Render(recipe);
      seconds += clip.seconds();
      benchmark::DoNotOptimize(clip.samples().data());
    }
  }
  state.counters["clips"] = static_cast<double>(recipes.size());
  state.counters["audio_s"] = seconds;
}

void BM_SynthesiseEveryShippedSound(benchmark::State& state) {
  engine::AudioClipLoader::Recipes recipes;
  if (ReadShipped(state, recipes)) RenderEach(state, engine::ClipSynth(kSampleRate), recipes.sounds);
}
BENCHMARK(BM_SynthesiseEveryShippedSound)->Unit(benchmark::kMillisecond);

void BM_SynthesiseEveryShippedMusicLoop(benchmark::State& state) {
  engine::AudioClipLoader::Recipes recipes;
  if (ReadShipped(state, recipes)) RenderEach(state, engine::MusicSynth(kSampleRate), recipes.music);
}
BENCHMARK(BM_SynthesiseEveryShippedMusicLoop)->Unit(benchmark::kMillisecond);

// The whole start-up job as the game runs it: both files read and every clip rendered on the
// loader's worker thread, timed from its start until the clips are handed over.
void BM_LoadEveryShippedClip(benchmark::State& state) {
  std::size_t clips = 0;
  for (auto _ : state) {
    engine::AudioClipLoader loader(SLOWSHOT_BENCH_CONTENT_DIR, kSampleRate);
    loader.Wait();
    const std::optional<engine::AudioClipLoader::Result> result = loader.Poll();
    if (!result || !result->faults.empty()) {
      state.SkipWithError("the shipped clips did not load");
      return;
    }
    clips = result->clips.size();
    benchmark::DoNotOptimize(result->clips.data());
  }
  state.counters["clips"] = static_cast<double>(clips);
}
BENCHMARK(BM_LoadEveryShippedClip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
