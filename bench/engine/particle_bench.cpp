// The cost of a busy moment of effects: twenty particle effects in flight at once (blood sprays,
// ground sparks, explosion fire and dust, revive sparkles; discs, streaks and squares), each
// started again as soon as it ends, advanced by one 60 Hz frame and submitted to a draw list per
// iteration. Allocations are counted over the timed frames, after a warm-up in which every
// system and the draw list reached their size.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/particle_system.hpp"

namespace {

using Settings = engine::ParticleSystem::Settings;
using Shape = engine::ParticleSystem::Shape;

constexpr int kEffects = 20;

// Four looks of about the size the level's effects have, taken in turn.
struct Look {
  Shape shape;
  std::vector<engine::ParticleSystem::Burst> bursts;
  float lifetime[2];
  float speed[2];
  float spread;
  float gravity;
  float drag;
  std::uint32_t color;
};
const Look kLooks[] = {
    {Shape::Disc, {{0.0f, 14}}, {0.3f, 0.6f}, {2.0f, 5.0f}, 70.0f, 9.0f, 0.0f, 0x8E1B1B},              // blood
    {Shape::Streak, {{0.0f, 10}}, {0.15f, 0.35f}, {3.0f, 6.0f}, 110.0f, 7.0f, 0.0f, 0xFFD23F},         // sparks
    {Shape::Disc, {{0.0f, 18}, {0.1f, 8}}, {0.3f, 1.0f}, {1.0f, 6.0f}, 360.0f, 0.0f, 3.0f, 0xFF8A1E},  // explosion
    {Shape::Square, {{0.0f, 16}}, {0.5f, 0.9f}, {1.0f, 2.5f}, 360.0f, -0.5f, 0.0f, 0x45D3E8},          // revive
};

Settings SettingsOf(const Look& look) {
  Settings s;
  s.shape = look.shape;
  s.bursts = look.bursts;
  s.duration = look.bursts.back().time;
  s.lifetimeMin = look.lifetime[0];
  s.lifetimeMax = look.lifetime[1];
  s.speedMin = look.speed[0];
  s.speedMax = look.speed[1];
  s.spread = look.spread;
  s.gravity = look.gravity;
  s.drag = look.drag;
  s.startColor = engine::Color::FromHex(look.color);
  s.colorOverLife = {{0.0f, engine::Color::White()}, {1.0f, engine::Color(1.0f, 1.0f, 1.0f, 0.0f)}};
  s.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.4f}};
  s.sizeMin = 0.05f;
  s.sizeMax = 0.2f;
  s.maxParticles = 32;
  return s;
}

void BM_ParticleEffects(benchmark::State& state) {
  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  settings.seed = 3;
  engine::Engine eng(settings);
  eng.RunFrames(1);  // publishes a 60 Hz frame time for the systems' Update

  std::vector<engine::ParticleSystem*> systems;
  for (int i = 0; i < kEffects; ++i) {
    engine::GameObject* holder = engine::GameObject::Create("fx " + std::to_string(i));
    holder->transform().SetPosition(
        engine::Vector3{0.25f * static_cast<float>(i % 5), 0.5f * static_cast<float>(i / 5), 0.0f});
    auto* system = holder->AddComponent<engine::ParticleSystem>();
    system->SetSettings(SettingsOf(kLooks[i % 4]));
    systems.push_back(system);
  }
  engine::DrawList list;
  auto frame = [&] {
    list.Clear();
    for (engine::ParticleSystem* system : systems) {
      if (!system->isPlaying()) system->Play();
      system->Update();
      system->Submit(list);
    }
    benchmark::DoNotOptimize(list.vertices().data());
  };
  for (int i = 0; i < 120; ++i) frame();  // warm: every look has played through

  long frames = 0;
  long particles = 0;
  bench::AllocationCounter::Reset();
  for (auto _ : state) {
    bench::AllocationCounter::Start();
    frame();
    bench::AllocationCounter::Stop();
    for (const engine::ParticleSystem* system : systems) particles += system->particleCount();
    ++frames;
  }
  if (frames > 0) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCounter::Count()) / static_cast<double>(frames);
    state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(frames);
  }
  state.counters["triangles"] = static_cast<double>(list.TriangleCount());
  state.SetLabel(std::to_string(kEffects) + " effects");
}
BENCHMARK(BM_ParticleEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
