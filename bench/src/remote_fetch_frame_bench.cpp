// Level frames while the remote tuning values' fetch is held by a server that never answers:
// level 1 of the shipped content built by the game's own level scene, running, and before every
// frame the poll the executable makes between frames. The server is a socket on the loopback
// address that listens and never accepts, so the connection is made, the request sent, and the
// answer never comes; the fetch may take 30 s. Argument 0 measures the same frames with no fetch.
// Every frame is timed (median, p99 and max counters); fetch_still_held is 1 when the fetch was
// still under way after the last measured frame, so every frame measured ran beside it.
//
// The second benchmark is what the main thread pays at start and at quit: starting the fetch
// (a worker thread) and ending it while it is held (the worker is canceled and joined).

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "bench/support/frame_recorder.hpp"
#include "bench/support/level_scene.hpp"
#include "bench/support/silent_listener.hpp"
#include "core/content_registry.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "services/firebase_remote.hpp"

namespace {

constexpr int kFrames = 2000;

game::FirebaseRemote::FetchSettings HeldFetch(const bench::SilentListener& server) {
  game::FirebaseRemote::FetchSettings settings;
  settings.url = server.Url("/remote.json");
  settings.limits.timeout = std::chrono::seconds(30);
  return settings;
}

void BM_LevelFrameWhileTheRemoteFetchIsHeld(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  const bool held = state.range(0) != 0;
  std::string error;
  game::ContentRegistry content;
  if (!bench::LevelScene::LoadShippedContent(content, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  bench::SilentListener server;
  if (!server.ok()) {
    state.SkipWithError("no loopback socket");
    return;
  }
  bench::LevelScene scene(1, true);
  engine::Engine& engine = scene.engine();
  game::FirebaseRemote* remote = game::FirebaseAnalyticsManager::Instance()->remote.get();
  if (held) remote->FetchDataAsync(HeldFetch(server));
  scene.Run();
  bench::FrameRecorder recorder(kFrames);
  double longest = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    recorder.Record([&] {
      remote->Poll();
      engine.RunFrames(1);
    });
    longest = std::max(longest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  recorder.ReportTimes(state);
  state.counters["max_us"] = longest;
  state.counters["fetch_still_held"] = remote->Fetching() ? 1.0 : 0.0;
  // Ends the held fetch here, while the scene that owns it is alive.
  *remote = game::FirebaseRemote{};
}
BENCHMARK(BM_LevelFrameWhileTheRemoteFetchIsHeld)->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_RemoteFetchStartAndQuitWhileHeld(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  bench::SilentListener server;
  if (!server.ok()) {
    state.SkipWithError("no loopback socket");
    return;
  }
  const game::FirebaseRemote::FetchSettings settings = HeldFetch(server);
  double startMicros = 0.0;
  double quitMicros = 0.0;
  for (auto _ : state) {
    std::optional<game::FirebaseRemote> remote(std::in_place);
    const auto begin = std::chrono::steady_clock::now();
    remote->FetchDataAsync(settings);
    remote->Poll();
    const auto started = std::chrono::steady_clock::now();
    // Long enough for the worker to have connected and sent its request.
    while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(20)) remote->Poll();
    const auto quitting = std::chrono::steady_clock::now();
    remote.reset();
    const auto end = std::chrono::steady_clock::now();
    startMicros += std::chrono::duration<double, std::micro>(started - begin).count();
    quitMicros += std::chrono::duration<double, std::micro>(end - quitting).count();
    state.SetIterationTime(std::chrono::duration<double>((started - begin) + (end - quitting)).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["start_us"] = startMicros / n;
  state.counters["quit_us"] = quitMicros / n;
}
BENCHMARK(BM_RemoteFetchStartAndQuitWhileHeld)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
