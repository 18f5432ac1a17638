// The cost of dead bodies: 10 copies of the sample figure thrown as ragdolls of 10 bodies each
// onto a ground edge, then left lying (bodies never sleep). One iteration is one engine frame of
// 0.02 s, so exactly one physics step and one skeleton update with the bones posed from the
// bodies. Every frame is timed (median and p99 counters), and heap allocations made during the
// frames are counted.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "actors/bone_ragdoll.hpp"
#include "actors/raggedy_spine.hpp"
#include "bench/support/frame_recorder.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/edge_collider_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "engine/skeleton/skeleton_json.hpp"

namespace {

constexpr int kFigures = 10;
// The sample figure's bones that fall as bodies: the hip (root), body, head, both arms' upper
// and front lower parts, and both legs.
const std::vector<std::string> kRagdollBones = {"hip",           "body",          "head",         "upperArmBack",
                                                "upperArmFront", "lowerArmFront", "upperLegBack", "lowerLegBack",
                                                "upperLegFront", "lowerLegFront"};

engine::EngineSettings Frames50() {
  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  settings.frameTime = 0.02;  // one physics step per frame
  return settings;
}

void BM_RagdollsLyingOnTheGround(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  std::string error;
  auto data =
      engine::SkeletonJson::Load(std::string(SLOWSHOT_BENCH_CONTENT_DIR) + "/skeletons/sample_figure.json", error);
  if (data == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::PhysicsLayers::SetCurrent({});
  engine::Engine engine(Frames50());
  engine::GameObject::Create("ground")->AddComponent<engine::EdgeCollider2D>(
      std::vector<engine::Vector2>{{-20, 0}, {40, 0}});
  std::vector<game::RaggedySpine*> spines;
  for (int i = 0; i < kFigures; ++i) {
    engine::GameObject* figure = engine::GameObject::Create("figure");
    figure->transform().SetPosition({static_cast<float>(i) * 1.5f, 0.3f});
    auto* animation = figure->AddComponent<engine::SkeletonAnimation>(data);
    animation->skeleton()->SetFlipX(i % 2 == 1);
    animation->state()->SetAnimation(0, "run", true);
    auto* ragdoll = figure->AddComponent<game::BoneRagdoll>();
    ragdoll->rootBoneName = "hip";
    ragdoll->ragdollBones = kRagdollBones;
    auto* spine = figure->AddComponent<game::RaggedySpine>();
    spine->ragdoll = ragdoll;
    spines.push_back(spine);
  }
  engine.RunFrames(5);  // running
  for (int i = 0; i < kFigures; ++i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    spines[static_cast<std::size_t>(i)]->StartCoroutine(spines[static_cast<std::size_t>(i)]->Launch(
        {i % 3 == 0 ? "head" : "body"}, engine::Vector2{side * 0.2f, 0.1f}));
  }
  engine.RunFrames(150);  // thrown, landed, lying: warm

  bench::FrameRecorder frames(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) frames.Record([&] { engine.RunFrames(1); });
  frames.Report(state);
  // Solid contacts still touching at the end: the bodies lie on the ground and on each other.
  state.counters["contacts"] = static_cast<double>(engine::PhysicsWorld::Current().contactPairCount());
  state.SetLabel(std::to_string(kFigures) + " ragdolls x " + std::to_string(kRagdollBones.size()) + " bodies");
}
BENCHMARK(BM_RagdollsLyingOnTheGround)->Unit(benchmark::kMicrosecond);

}  // namespace
