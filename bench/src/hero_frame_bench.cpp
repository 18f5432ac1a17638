// A level frame while the hero aims: level 1 of the shipped content built by the game's own
// level scene, the hero running with his aim line probing, 100 arrows in flight (topped up from
// the pool as they expire) and 10 more figures lying as ragdolls. One iteration is one engine
// frame of 1/60 s with no drawing: input, game logic, physics, skeletons, tweens, routines.
// Every frame is timed (median and p99 counters) and its heap allocations are counted.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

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
#include "profile/current_user.hpp"
#include "weapons/base_bullet.hpp"
#include "weapons/base_gun.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using game::GameManager;

constexpr int kBullets = 100;
constexpr int kRagdolls = 10;

int BulletsInFlight(const GameManager& level) {
  int n = 0;
  for (const auto& entry : level.updateList)
    if (const auto* bullet = dynamic_cast<const game::BaseBullet*>(entry.Get()); bullet != nullptr && bullet->isInit())
      ++n;
  return n;
}

void BM_LevelFrameWithHeroBulletsAndRagdolls(benchmark::State& state) {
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

  // The dead: more heroes from the same rig, thrown one after the other.
  std::string rigError;
  const auto rig = game::HeroRig::Load(game::HeroRig::kShippedFile, rigError);
  if (!rig) {
    state.SkipWithError(rigError.c_str());
    return;
  }
  for (int i = 0; i < kRagdolls; ++i) {
    game::Player* body = game::HeroBuilder::Build(*rig, {2.0f + 1.2f * static_cast<float>(i), -2.6f, 0.0f});
    game::RaggedySpine* spine = body->raggedySpine.Get();
    spine->StartCoroutine(spine->Launch({spine->boneBodyName}, {i % 2 == 0 ? 0.2f : -0.2f, 0.1f}));
  }

  // Arrows fanned forward and up from the hero, each new one a little turned, topped up to 100.
  int fired = 0;
  auto topUp = [&] {
    for (int n = BulletsInFlight(*level); n < kBullets; ++n, ++fired) {
      const engine::Vector3 from = hero->transform().position() + engine::Vector3{0.3f, 1.1f, 0.0f};
      gun->CreateBullet(from, {0.0f, 0.0f, -90.0f + static_cast<float>(fired % 40)});
    }
  };
  for (int i = 0; i < 150; ++i) {  // warm: pool filled, bodies landed
    topUp();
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
  state.SetLabel("level 1, hero aiming, " + std::to_string(kBullets) + " arrows, " + std::to_string(kRagdolls) +
                 " ragdolls");
  game::CurrentUser::SetMain(nullptr);
  game::SplashScene::NeverDie = false;
}
BENCHMARK(BM_LevelFrameWithHeroBulletsAndRagdolls)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
