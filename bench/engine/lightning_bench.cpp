// The cost of lightning on screen: six jagged, forked bolts of five generations live at once, as a
// boss's strike makes them, advanced by one 60 Hz frame and submitted to a draw list per
// iteration. "Steady" keeps the same six bolts; "Renewed" replaces each bolt as it ends, so the
// shaping of new bolts (into reused buffers) is part of the frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/lightning/lightning_bolt_renderer.hpp"
#include "engine/render/draw_list.hpp"

namespace {

constexpr int kBolts = 6;

engine::LightningBoltParameters BossBolt(int index, float lifeTime, const std::shared_ptr<engine::LightningRandom>& random) {
  engine::LightningBoltParameters p;
  p.start = {static_cast<float>(index) * 0.4f - 1.0f, 4.0f};
  p.end = {static_cast<float>(index) * 0.2f, -4.0f};
  p.generations = 5;
  p.lifeTime = lifeTime;
  p.chaosFactor = 0.15f;
  p.forkChaosFactor = 0.15f;
  p.trunkWidth = 0.08f;
  p.glowIntensity = 0.2f;
  p.glowWidthMultiplier = 4.0f;
  p.forkedness = 0.3f;
  p.fadePercent = 0.15f;
  p.random = random;
  return p;
}

void RunBolts(benchmark::State& bench, bool renewed) {
  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  settings.seed = 5;
  engine::Engine eng(settings);
  eng.RunFrames(1);  // publishes a 60 Hz frame time for the bolts' Update
  auto* bolts = engine::GameObject::Create("bolts")->AddComponent<engine::LightningBoltRenderer>();
  auto random = std::make_shared<engine::LightningRandom>(99u);
  // Renewed bolts live 0.3 s, staggered so about one ends every three frames.
  const float lifeTime = renewed ? 0.3f : 1.0e6f;
  std::vector<engine::LightningBoltParameters> one(1);
  for (int i = 0; i < kBolts; ++i) {
    one[0] = BossBolt(i, lifeTime, random);
    one[0].lifeTime = lifeTime * (0.5f + 0.5f * static_cast<float>(i + 1) / kBolts);
    if (!renewed) one[0].fadePercent = 0.0f;  // a fade over a near-endless life would hide them
    bolts->CreateLightningBolts(one);
  }
  engine::DrawList list;
  int made = 0;
  for (auto _ : bench) {
    list.Clear();
    bolts->Update();
    while (bolts->activeBoltCount() < static_cast<std::size_t>(kBolts)) {
      one[0] = BossBolt(made++ % kBolts, lifeTime, random);
      bolts->CreateLightningBolts(one);
    }
    bolts->Submit(list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  bench.counters["triangles"] = static_cast<double>(list.TriangleCount());
  bench.counters["new_bolts"] = static_cast<double>(made);
  bench.SetLabel(std::to_string(kBolts) + " bolts, 5 generations");
}

void BM_LightningSteady(benchmark::State& bench) { RunBolts(bench, false); }
BENCHMARK(BM_LightningSteady)->Unit(benchmark::kMicrosecond);

void BM_LightningRenewed(benchmark::State& bench) { RunBolts(bench, true); }
BENCHMARK(BM_LightningRenewed)->Unit(benchmark::kMicrosecond);

}  // namespace
