// A boss fight at its busiest: level 5 of the shipped content built by the game's own level
// scene, the boss on screen, 30 more enemies standing in view and tracking the hero, the hero
// aiming in slow motion (so the boss throws its decoy volleys), 100 arrows in flight topped up
// from the pool and 20 pooled effects playing, renewed as they end. One iteration is one engine
// frame of 1/60 s with no drawing. Every frame is timed and its heap allocations are counted.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <string>

#include "actors/enemy_builder.hpp"
#include "actors/player.hpp"
#include "actors/player_gun_line.hpp"
#include "bench/support/frame_recorder.hpp"
#include "bench/support/level_scene.hpp"
#include "core/content_registry.hpp"
#include "core/game_manager.hpp"
#include "core/input_manager.hpp"
#include "engine/core/game_object.hpp"
#include "fx/fx_manager.hpp"
#include "level/level_data.hpp"
#include "weapons/base_gun.hpp"

namespace {

using game::GameManager;

constexpr int kBullets = 100;
constexpr int kEnemies = 30;
constexpr int kEffects = 20;

void BM_BossFrameWithEnemiesBulletsAndEffects(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  std::string error;
  game::ContentRegistry content;
  if (!bench::LevelScene::LoadShippedContent(content, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The hero keeps running whatever the enemies shoot: the frame measured is the level in play.
  bench::LevelScene scene(5, true);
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

  // Thirty more enemies in a block ahead of the hero, all in view, placed the way level files do.
  game::LevelData crowd;
  for (int i = 0; i < kEnemies; ++i) {
    game::LevelData::EnemyPlace p;
    p.kind = i % 3 == 1 ? game::LevelData::EnemyKind::Bay : game::LevelData::EnemyKind::Dung;
    p.at = {hero->transform().position().x + 0.5f + 0.15f * static_cast<float>(i), i % 3 == 1 ? 0.5f : -2.6f};
    p.flip = true;
    p.delayFire = 50;
    crowd.enemies.push_back(p);
  }
  game::EnemyBuilder::Place(crowd, engine::GameObject::Create("Crowd")->transform());
  // Slow-motion aiming, as in the fight's aim windows: the boss's decoy volleys need it.
  level->inputManager->SetTargetTimeScale(0.2f);
  game::FxManager* fx = game::FxManager::Instance();
  int effects = 0;
  auto renew = [&] {
    while (effects < kEffects) {
      ++effects;
      fx->CreateBlood(hero->transform().position() + engine::Vector3{1.0f, 1.0f, 0.0f}, {1.0f, 0.0f}, true,
                      [&effects] { --effects; });
    }
  };

  // Arrows fanned up and back from the hero, away from the crowd (which must stay alive and
  // tracking), each new one a little turned, topped up to 100.
  int fired = 0;
  auto topUp = [&] {
    for (int n = scene.BulletsInFlight(); n < kBullets; ++n, ++fired) {
      const engine::Vector3 from = hero->transform().position() + engine::Vector3{0.3f, 1.1f, 0.0f};
      gun->CreateBullet(from, {0.0f, 0.0f, 5.0f + static_cast<float>(fired % 40)});
    }
  };
  for (int i = 0; i < 300; ++i) {  // warm: pools filled, enemies awake and tracking
    topUp();
    renew();
    engine.RunFrames(1);
  }

  bench::FrameRecorder frames(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    state.PauseTiming();
    topUp();
    renew();
    state.ResumeTiming();
    frames.Record([&] { engine.RunFrames(1); });
  }
  // Frames that allocated at all: lists growing to a new peak, a checkpoint's profile save.
  frames.Report(state);
  state.counters["bullets"] = scene.BulletsInFlight();
  state.SetLabel("level 5 boss, " + std::to_string(kEnemies) + " enemies, " + std::to_string(kBullets) + " arrows, " +
                 std::to_string(kEffects) + " effects");
}
BENCHMARK(BM_BossFrameWithEnemiesBulletsAndEffects)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
