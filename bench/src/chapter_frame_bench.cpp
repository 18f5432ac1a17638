// The heaviest frame of each chapter, drawn at 540 x 960 by SDL's software renderer and by the
// accelerated one. Finding it: every level of the chapter is played by the bot (hero never dies)
// from its start tap to its win, at most a minute of frames, drawn for the null backend; the frame
// whose draw list sends the most triangles is the chapter's heaviest. BM_ChapterPlay times those
// frames (everything but rasterising: game logic, physics, animation, building and projecting the
// draw list). The heaviest frame's draw list and cameras are kept, and BM_HeaviestChapterFrame
// times drawing them again and again, from the first clear to the finished picture.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/frame_recorder.hpp"
#include "bench/support/level_scene.hpp"
#include "core/content_registry.hpp"
#include "core/game_manager.hpp"
#include "engine/core/frame_profile.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/font_library.hpp"
#include "engine/render/null_render_backend.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sdl_render_backend.hpp"
#include "tools/autoplay/auto_player.hpp"

namespace {

using game::GameManager;

constexpr int kMostFramesALevel = 3600;
constexpr std::uint64_t kBotSeed = 1;

struct HeaviestFrame {
  int level = 0;
  int frame = 0;  // frames after the start tap
  std::size_t triangles = 0;
  // What the frame drew, kept as the engine left it.
  engine::DrawList list;
  std::vector<engine::RenderCamera> cameras;
};

struct ChapterPlay {
  HeaviestFrame heaviest;
  std::vector<double> frameMs;  // every frame played
  std::vector<double> logicMs;  // the same without the draw phase
};

game::ContentRegistry* Content(std::string& error) {
  static game::ContentRegistry registry;
  static bool loaded = bench::LevelScene::LoadShippedContent(registry, error);
  return loaded ? &registry : nullptr;
}

// The shipped content with only warnings logged, or nullptr with the benchmark skipped saying why.
const game::ContentRegistry* QuietContent(benchmark::State& state, std::string& error) {
  spdlog::set_level(spdlog::level::warn);
  const game::ContentRegistry* content = Content(error);
  if (content == nullptr) state.SkipWithError(error.c_str());
  return content;
}

// Level numbers (counted over every chapter from 1) of chapter `chapter` (from 1).
std::vector<int> LevelsOf(const game::ContentRegistry& content, int chapter) {
  std::vector<int> levels;
  int number = 0;
  for (std::size_t c = 0; c < content.chapters.size(); ++c)
    for (std::size_t m = 0; m < content.chapters[c].maps.size(); ++m) {
      ++number;
      if (static_cast<int>(c) + 1 == chapter) levels.push_back(number);
    }
  return levels;
}

// Builds `level`, puts the bot in and taps start. `frames` more frames follow, each handed to
// `after` (with the frame's index from 1) until the level is won or `frames` is reached.
template <class After>
void PlayLevel(bench::LevelScene& scene, int frames, After&& after) {
  tools::AutoPlayer::Install()->Seed(kBotSeed);
  scene.Run();
  for (int frame = 1; frame <= frames; ++frame) {
    scene.engine().RunFrames(1);
    after(frame);
    if (scene.level().State() == GameManager::GameState::Win) break;
  }
}

double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

const ChapterPlay& PlayChapter(const game::ContentRegistry& content, int chapter) {
  static std::map<int, ChapterPlay> played;
  if (const auto found = played.find(chapter); found != played.end()) return found->second;
  ChapterPlay& play = played[chapter];
  engine::NullRenderBackend none({engine::SdlRenderBackend::kDefaultWidth, engine::SdlRenderBackend::kDefaultHeight});
  for (const int level : LevelsOf(content, chapter)) {
    bench::LevelScene scene(level, true, &none);
    PlayLevel(scene, kMostFramesALevel, [&](int frame) {
      const engine::FrameSample& sample = engine::FrameProfile::last();
      play.frameMs.push_back(sample.totalMs);
      play.logicMs.push_back(sample.totalMs - sample.sectionMs[static_cast<std::size_t>(engine::FrameSection::Draw)]);
      if (sample.triangles <= play.heaviest.triangles) return;
      play.heaviest = {level, frame, sample.triangles, scene.engine().drawList(), {}};
      for (const engine::Camera* c : engine::Camera::All())
        if (c->isActiveAndEnabled()) play.heaviest.cameras.push_back(c->ToRenderCamera());
    });
  }
  return play;
}

void BM_ChapterPlay(benchmark::State& state) {
  std::string error;
  const game::ContentRegistry* content = QuietContent(state, error);
  if (content == nullptr) return;
  const int chapter = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(&PlayChapter(*content, chapter));
  const ChapterPlay& play = PlayChapter(*content, chapter);
  state.counters["frames"] = static_cast<double>(play.frameMs.size());
  state.counters["frame_median_us"] = Percentile(play.frameMs, 0.5) * 1000.0;
  state.counters["frame_p99_us"] = Percentile(play.frameMs, 0.99) * 1000.0;
  state.counters["logic_median_us"] = Percentile(play.logicMs, 0.5) * 1000.0;
  state.counters["logic_p99_us"] = Percentile(play.logicMs, 0.99) * 1000.0;
  state.counters["heaviest_level"] = play.heaviest.level;
  state.counters["heaviest_frame"] = play.heaviest.frame;
  state.counters["heaviest_triangles"] = static_cast<double>(play.heaviest.triangles);
  state.SetLabel("chapter " + std::to_string(chapter) + " played by the bot, null backend");
}
BENCHMARK(BM_ChapterPlay)->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// Range 0: the chapter; range 1: 0 for the software renderer on a surface, 1 for a window's
// accelerated renderer (vsync off; needs a display, Xvfb will do).
void BM_HeaviestChapterFrame(benchmark::State& state) {
  std::string error;
  const game::ContentRegistry* content = QuietContent(state, error);
  if (content == nullptr) return;
  const int chapter = static_cast<int>(state.range(0));
  const bool accelerated = state.range(1) == 1;
  const HeaviestFrame& heaviest = PlayChapter(*content, chapter).heaviest;

  auto fonts = std::make_shared<engine::FontLibrary>(engine::FontLibrary::kDefaultDirectory);
  if (!fonts->Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int width = engine::SdlRenderBackend::kDefaultWidth;
  const int height = engine::SdlRenderBackend::kDefaultHeight;
  std::unique_ptr<engine::SdlRenderBackend> out;
  if (accelerated) {
    // Presenting must not wait for the display's refresh: the time measured is the drawing.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    out = engine::SdlRenderBackend::CreateWindowed("chapter frame bench", width, height, fonts, error);
  } else {
    out = engine::SdlRenderBackend::CreateOffscreen(width, height, fonts, error);
  }
  if (!out) {
    state.SkipWithError(error.c_str());
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(out->NativeRenderer(), &info);

  engine::Renderer renderer;
  for (int i = 0; i < 10; ++i) renderer.Render(heaviest.list, heaviest.cameras, *out);  // text textures made

  bench::FrameRecorder frames(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) frames.Record([&] { renderer.Render(heaviest.list, heaviest.cameras, *out); });
  frames.ReportTimes(state);
  state.counters["triangles"] = static_cast<double>(renderer.LastStats().triangles);
  state.counters["triangle_calls"] = static_cast<double>(renderer.LastStats().triangleCalls);
  state.counters["text_runs"] = static_cast<double>(renderer.LastStats().textRuns);
  state.SetLabel("chapter " + std::to_string(chapter) + ", level " + std::to_string(heaviest.level) + " frame " +
                 std::to_string(heaviest.frame) + ", SDL " + info.name + (out->IsSoftware() ? " (software)" : ""));
  if (const char* picture = std::getenv("SLOWSHOT_BENCH_PICTURES")) {
    // Keeps what was drawn, to compare pictures before and after a change to the drawing.
    const std::string file = std::string(picture) + "/chapter" + std::to_string(chapter) +
                             (accelerated ? "_accelerated" : "_software") + ".png";
    if (accelerated) {
      out->CaptureNextFrame();
      renderer.Render(heaviest.list, heaviest.cameras, *out);
    }
    if (!out->SaveScreenshot(file, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_HeaviestChapterFrame)
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
