// Synthesising every shipped sound effect, as the game does once at start: the whole set
// should take well under 150 ms on one core.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/audio/clip_synth.hpp"
#include "engine/audio/sound_recipe_reader.hpp"

namespace {

void BM_SynthesiseEveryShippedSound(benchmark::State& state) {
  std::vector<std::string> faults;
  const std::vector<engine::SoundRecipe> recipes =
      engine::SoundRecipeReader::Load(std::string(SLOWSHOT_BENCH_CONTENT_DIR) + "/audio/sounds.json", faults);
  if (!faults.empty() || recipes.empty()) {
    state.SkipWithError("the shipped sounds did not read");
    return;
  }
  const engine::ClipSynth synth(44100);
  double seconds = 0.0;
  for (auto _ : state) {
    seconds = 0.0;
    for (const engine::SoundRecipe& recipe : recipes) {
      const engine::AudioClip clip = synth.Render(recipe);
      seconds += clip.seconds();
      benchmark::DoNotOptimize(clip.samples().data());
    }
  }
  state.counters["clips"] = static_cast<double>(recipes.size());
  state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_SynthesiseEveryShippedSound)->Unit(benchmark::kMillisecond);

}  // namespace
