// A boss fight at its busiest: level 5 of the shipped content built by the game's own level
// scene, the boss on screen, 30 more enemies standing in view and tracking the hero, the hero
// aiming in slow motion (so the boss throws its decoy volleys), 100 arrows in flight topped up
// from the pool and 20 pooled effects playing, renewed as they end. One iteration is one engine
// frame of 1/60 s with no drawing. Every frame is timed and its heap allocations are counted.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "actors/enemy_builder.hpp"
#include "actors/hero_builder.hpp"
#include "actors/player.hpp"
#include "actors/player_gun_line.hpp"
#include "actors/raggedy_spine.hpp"
#include "bench/support/allocation_counter.hpp"
#include "core/game_manager.hpp"
#include "core/scene_builders.hpp"
#include "core/shipped_content.hpp"
#include "core/splash_scene.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/device_store.hpp"
#include "fx/fx_manager.hpp"
#include "level/map_manager.hpp"
#include "profile/current_user.hpp"
#include "profile/level_statistic.hpp"
#include "weapons/base_bullet.hpp"
#include "weapons/base_gun.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using game::GameManager;

constexpr int kBullets = 100;
constexpr int kEnemies = 30;
constexpr int kEffects = 20;

int BulletsInFlight(const GameManager& level) {
  int n = 0;
  for (const auto& entry : level.updateList)
    if (const auto* bullet = dynamic_cast<const game::BaseBullet*>(entry.Get()); bullet != nullptr && bullet->isInit())
      ++n;
  return n;
}

void BM_BossFrameWithEnemiesBulletsAndEffects(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  std::string error;
  if (!engine::ContentDirectory::Set(SLOWSHOT_BENCH_CONTENT_DIR, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const game::ContentCheck::Result content = game::ShippedContent::CheckAndLoad(SLOWSHOT_BENCH_CONTENT_DIR);
  if (!content.ok()) {
    state.SkipWithError(content.faults.front().c_str());
    return;
  }
  engine::DeviceStore::Install(nullptr);
  // The hero keeps running whatever the enemies shoot: the frame measured is the level in play.
  game::SplashScene::NeverDie = true;
  game::CurrentUser::SetMain(std::make_unique<game::CurrentUser>());
  for (int n = 1; n < 5; ++n) {  // levels 1 to 4 done: the level scene builds level 5
    game::LevelStatistic done;
    done.current_checkpoint = done.total_checkpoint;
    game::CurrentUser::main()->sessions[n] = done;
  }

  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  engine::Engine engine(settings);
  game::RegisterScenes();
  engine.Start("SampleScene");
  engine.RunFrames(3);
  GameManager* level = GameManager::Instance();
  level->ChangeState(GameManager::GameState::Running);
  engine.RunFrames(2);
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
    for (int n = BulletsInFlight(*level); n < kBullets; ++n, ++fired) {
      const engine::Vector3 from = hero->transform().position() + engine::Vector3{0.3f, 1.1f, 0.0f};
      gun->CreateBullet(from, {0.0f, 0.0f, 5.0f + static_cast<float>(fired % 40)});
    }
  };
  for (int i = 0; i < 300; ++i) {  // warm: pools filled, enemies awake and tracking
    topUp();
    renew();
    engine.RunFrames(1);
  }

  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  long frames = 0;
  long allocatingFrames = 0;
  long allocatingLaterHalf = 0;
  bench::AllocationCounter::Reset();
  for (auto _ : state) {
    state.PauseTiming();
    topUp();
    renew();
    const long before = bench::AllocationCounter::Count();
    state.ResumeTiming();
    bench::AllocationCounter::Start();
    const auto start = Clock::now();
    engine.RunFrames(1);
    const auto end = Clock::now();
    bench::AllocationCounter::Stop();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    if (bench::AllocationCounter::Count() != before) {
      ++allocatingFrames;
      if (frames >= static_cast<long>(state.max_iterations) / 2) ++allocatingLaterHalf;
    }
    ++frames;
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))]; };
  if (!micros.empty()) {
    state.counters["median_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
  }
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(bench::AllocationCounter::Count()) / static_cast<double>(frames) : 0.0;
  // Frames that allocated at all: lists growing to a new peak, a checkpoint's profile save.
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["allocating_frames_2nd_half"] = static_cast<double>(allocatingLaterHalf);
  state.counters["bullets"] = BulletsInFlight(*level);
  state.SetLabel("level 5 boss, " + std::to_string(kEnemies) + " enemies, " + std::to_string(kBullets) + " arrows, " +
                 std::to_string(kEffects) + " effects");
  game::CurrentUser::SetMain(nullptr);
  game::SplashScene::NeverDie = false;
}
BENCHMARK(BM_BossFrameWithEnemiesBulletsAndEffects)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
