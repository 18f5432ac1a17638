// A loud frame of a fight: twenty different sounds asked for in one frame through the game's
// AudioManager, with the shipped clip tables, onto a backend that only counts what it is asked
// to play (so the figure is the game's own work: the table look-ups, the repeat guard, the
// random pick, the effects switch read from the device store). Between iterations two untimed
// engine frames let the guard's 0.02 s window clear, so every iteration starts all twenty.
// Each iteration's heap allocations are counted.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "bench/support/allocation_counter.hpp"
#include "bench/support/level_scene.hpp"
#include "core/audio_manager.hpp"
#include "core/content_registry.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/core/engine.hpp"

namespace {

// Takes every play and keeps only a count.
class CountingBackend : public engine::AudioBackend {
 public:
  void Load(const engine::AudioClip&) override {}
  bool Play(std::string_view, float) override {
    ++plays;
    return true;
  }
  void StopAll() override {}
  bool PlayMusic(std::string_view, float) override { return true; }
  void SetMusicVolume(float) override {}
  void StopMusic() override {}

  long plays = 0;
};

constexpr std::size_t kSoundsPerFrame = 20;

void BM_AudioFrameOfTwentySounds(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  game::ContentRegistry content;
  std::string error;
  if (!bench::LevelScene::LoadShippedContent(content, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  settings.frameTime = 1.0 / 60.0;
  engine::Engine engine(settings);
  CountingBackend backend;
  game::AudioManager::SetBackend(&backend);
  game::AudioManager* audio = game::AudioManager::Instance();
  engine.RunFrames(2);
  std::array<std::string_view, kSoundsPerFrame> names{};
  for (std::size_t i = 0; i < kSoundsPerFrame; ++i) names[i] = game::AudioTables::kSoundNames[i];

  long allocations = 0;
  for (auto _ : state) {
    bench::AllocationCounter::Reset();
    bench::AllocationCounter::Start();
    const auto begin = std::chrono::steady_clock::now();
    for (std::string_view name : names) audio->PlaySound(name);
    const auto end = std::chrono::steady_clock::now();
    bench::AllocationCounter::Stop();
    allocations += bench::AllocationCounter::Count();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    engine.RunFrames(2);
  }
  game::AudioManager::SetBackend(nullptr);
  state.counters["sounds_started_per_frame"] =
      static_cast<double>(backend.plays) / static_cast<double>(state.iterations());
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AudioFrameOfTwentySounds)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
