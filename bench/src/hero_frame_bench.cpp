// A level frame while the hero aims: level 1 of the shipped content built by the game's own
// level scene, the hero running with his aim line probing, 100 arrows in flight (topped up from
// the pool as they expire) and 10 more figures lying as ragdolls. One iteration is one engine
// frame of 1/60 s with no drawing: input, game logic, physics, skeletons, tweens, routines.
// Every frame is timed (median and p99 counters) and its heap allocations are counted.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <string>

#include "actors/hero_builder.hpp"
#include "actors/player.hpp"
#include "actors/player_gun_line.hpp"
#include "actors/raggedy_spine.hpp"
#include "bench/support/frame_recorder.hpp"
#include "bench/support/level_scene.hpp"
#include "core/content_registry.hpp"
#include "core/game_manager.hpp"
#include "weapons/base_gun.hpp"

namespace {

using game::GameManager;

constexpr int kBullets = 100;
constexpr int kRagdolls = 10;

void BM_LevelFrameWithHeroBulletsAndRagdolls(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  std::string error;
  game::ContentRegistry content;
  if (!bench::LevelScene::LoadShippedContent(content, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The hero keeps running whatever the enemies shoot: the frame measured is the level in play.
  bench::LevelScene scene(1, true);
  engine::Engine& engine = scene.engine();
  scene.Run();
  GameManager* level = &scene.level();
  game::Player* hero = level->player.Get();
  game::BaseGun* gun = hero != nullptr ? hero->currenGun.Get() : nullptr;
  if (gun == nullptr) {
    state.SkipWithError("the level has no hero with a gun");
    return;
  }
  hero->gunLine->SetEnable(true);

  // The dead: more heroes from the same rig, thrown one after the other.
  const game::HeroRig& rig = *content.heroRig;  // there after a check without faults
  for (int i = 0; i < kRagdolls; ++i) {
    game::Player* body = game::HeroBuilder::Build(rig, {2.0f + 1.2f * static_cast<float>(i), -2.6f, 0.0f});
    game::RaggedySpine* spine = body->raggedySpine.Get();
    spine->StartCoroutine(spine->Launch({spine->boneBodyName}, {i % 2 == 0 ? 0.2f : -0.2f, 0.1f}));
  }

  // Arrows fanned forward and up from the hero, each new one a little turned, topped up to 100.
  int fired = 0;
  auto topUp = [&] {
    for (int n = scene.BulletsInFlight(); n < kBullets; ++n, ++fired) {
      const engine::Vector3 from = hero->transform().position() + engine::Vector3{0.3f, 1.1f, 0.0f};
      gun->CreateBullet(from, {0.0f, 0.0f, -90.0f + static_cast<float>(fired % 40)});
    }
  };
  for (int i = 0; i < 150; ++i) {  // warm: pool filled, bodies landed
    topUp();
    engine.RunFrames(1);
  }

  bench::FrameRecorder frames(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    state.PauseTiming();
    topUp();
    state.ResumeTiming();
    frames.Record([&] { engine.RunFrames(1); });
  }
  // Frames that allocated at all: lists growing to a new peak, a checkpoint's profile save.
  frames.Report(state);
  state.counters["bullets"] = scene.BulletsInFlight();
  state.SetLabel("level 1, hero aiming, " + std::to_string(kBullets) + " arrows, " + std::to_string(kRagdolls) +
                 " ragdolls");
}
BENCHMARK(BM_LevelFrameWithHeroBulletsAndRagdolls)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
