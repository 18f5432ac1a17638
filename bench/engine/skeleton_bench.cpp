// The cost of animating and drawing figures: 30 copies of the sample figure, each playing the
// run on track 0, the aim on track 1 and the shot on track 2, advanced by one 60 Hz frame,
// applied, posed and tessellated into a draw list per iteration.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_json.hpp"

namespace {

constexpr int kFigures = 30;

struct Figure {
  explicit Figure(const std::shared_ptr<const engine::SkeletonData>& data) : skeleton(data), state(data) {}
  engine::Skeleton skeleton;
  engine::AnimationState state;
};

// `fading` starts a cross-fade on every track each time the last one ends, so part of the run
// blends two entries per track as it does when the hero changes moves.
void RunFigures(benchmark::State& bench, bool fading) {
  std::string error;
  auto data = engine::SkeletonJson::Load(std::string(SLOWSHOT_BENCH_CONTENT_DIR) + "/skeletons/sample_figure.json", error);
  if (data == nullptr) {
    bench.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::unique_ptr<Figure>> figures;
  for (int i = 0; i < kFigures; ++i) {
    auto& f = figures.emplace_back(std::make_unique<Figure>(data));
    f->state.SetAnimation(0, "run", true);
    f->state.SetAnimation(1, "aim", true);
    f->state.SetAnimation(2, "shoot", true);
    f->skeleton.SetFlipX(i % 2 == 1);
    f->state.Update(0.01f * static_cast<float>(i));  // not all in step
  }
  engine::DrawList list;
  std::vector<engine::Vertex> vertices;
  const float frame = 1.0f / 60.0f;
  int frames = 0;
  for (auto _ : bench) {
    list.Clear();
    if (fading && frames++ % 30 == 0) {
      for (auto& f : figures) {
        const bool jumping = f->state.GetCurrent(0)->animationName() == "jump";
        f->state.SetAnimation(0, jumping ? "run" : "jump", true)->SetMixDuration(0.25f);
        f->state.SetAnimation(1, "aim", true)->SetMixDuration(0.2f);
      }
    }
    for (int i = 0; i < kFigures; ++i) {
      Figure& f = *figures[static_cast<std::size_t>(i)];
      f.state.Update(frame);
      f.state.Apply(f.skeleton);
      f.skeleton.UpdateWorldTransform();
      vertices.clear();
      f.skeleton.AppendTriangles(vertices, engine::Affine2::Translation({static_cast<float>(i) * 0.5f, 0.0f}),
                                 engine::Color::White());
      list.AddTriangles(engine::DrawSpace::World, 0, i, vertices);
    }
    benchmark::DoNotOptimize(list.vertices().data());
  }
  bench.counters["triangles"] = static_cast<double>(list.TriangleCount());
  bench.counters["per_figure_us"] =
      benchmark::Counter(static_cast<double>(kFigures), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
  bench.SetLabel(std::to_string(kFigures) + " figures, 3 tracks, " + std::to_string(data->bones.size()) + " bones, " +
                 std::to_string(data->slots.size()) + " slots");
}

void BM_SkeletonFiguresSteady(benchmark::State& bench) { RunFigures(bench, false); }
BENCHMARK(BM_SkeletonFiguresSteady)->Unit(benchmark::kMicrosecond);

void BM_SkeletonFiguresFading(benchmark::State& bench) { RunFigures(bench, true); }
BENCHMARK(BM_SkeletonFiguresFading)->Unit(benchmark::kMicrosecond);

}  // namespace
