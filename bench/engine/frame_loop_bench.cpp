// The cost of the engine's frame itself: an empty frame, a frame that updates many components,
// and the time from creating the engine to the first drawn frame of the start-up scene.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/content_registry.hpp"
#include "core/scene_builders.hpp"
#include "core/scene_look.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/render/font_library.hpp"
#include "engine/render/null_render_backend.hpp"
#include "engine/render/sdl_render_backend.hpp"

namespace {

engine::EngineSettings Headless() {
  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  return settings;
}

// A component with a little per-frame work, like a gameplay object that moves.
class Spinner : public engine::Component {
 public:
  void Update() override { transform().SetLocalRotation(transform().localRotation() + 1.0f); }
};

void BM_FrameWithUpdatedComponents(benchmark::State& state) {
  engine::Engine engine(Headless());
  engine::NullRenderBackend backend;
  engine.SetRenderBackend(&backend);
  engine.world().RegisterScene("Bench", [count = state.range(0)] {
    for (int64_t i = 0; i < count; ++i) engine::GameObject::Create("spinner")->AddComponent<Spinner>();
  });
  engine.Start("Bench");
  engine.RunFrames(2);  // every Start has run
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  state.SetLabel(std::to_string(state.range(0)) + " components");
}
BENCHMARK(BM_FrameWithUpdatedComponents)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Engine creation, scene build and the first frame drawn offscreen, as the executable does it.
void BM_StartToFirstFrame(benchmark::State& state) {
  std::string error;
  std::vector<std::string> faults;
  if (!engine::ContentDirectory::Set(SLOWSHOT_BENCH_CONTENT_DIR, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The start-up scene needs only its look.
  std::optional<game::SceneLook> look = game::SceneLook::Read(faults);
  if (!look) {
    state.SkipWithError(faults.front().c_str());
    return;
  }
  game::ContentRegistry content;
  content.sceneLook = std::move(*look);
  game::ContentRegistry::Install(&content);
  auto fonts = std::make_shared<engine::FontLibrary>();
  if (!fonts->Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    auto backend = engine::SdlRenderBackend::CreateOffscreen(540, 960, fonts, error);
    engine::Engine engine(Headless());
    engine.SetRenderBackend(backend.get());
    game::RegisterScenes();
    engine.Start("SplashScreen");
    engine.Frame(1.0 / 60.0);
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
