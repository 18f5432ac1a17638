// What one analytics event costs the main thread: FirebaseAnalyticsManager::LogEvent through
// earn_virtual_currency (five parameters, the profile level read), with the events file and the
// unsent queue in a temporary data folder, while the worker writes and posts beside it. The events
// come eight at a time with 2 ms between bursts (the pauses are not timed), as a level's end sends
// a handful in one frame.
// Argument 0: no endpoint (the events file only). 1: an endpoint that takes the connection and
// never answers, so every post is held until its timeout. 2: an endpoint that refuses connections,
// so posts fail at once and are retried with the doubling wait. 3: no delivery at all, for the
// cost of the call itself (the parameters built, the in-memory history).
// Counters, microseconds: median, p99 and max of every call; the median of the first call after
// each pause (cold caches) and the median and p99 of the others; over_5us counts the calls that
// took longer. quit_ms is the time the manager's end took (the worker writing what is left, its
// bounded last try, the join); lines_written the events file's lines at the end (the calls and the
// start-up login).

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/silent_listener.hpp"
#include "engine/core/engine.hpp"
#include "profile/item_id.hpp"
#include "services/firebase_analytics_manager.hpp"

namespace {

constexpr int kEvents = 4000;
// Events come in bursts, as a level's end sends a handful in one frame, with a pause between.
constexpr int kBurst = 8;

// An address on 127.0.0.1 where nothing listens: a port the system gave out and took back.
std::string RefusingUrl() {
  std::string url;
  {
    const bench::SilentListener closing;
    url = closing.Url("/events");
  }
  return url;
}

void BM_AnalyticsLogEvent(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  char pattern[] = "/tmp/slowshot-analytics-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  bench::SilentListener silent;
  if (!silent.ok()) {
    state.SkipWithError("no loopback socket");
    return;
  }
  game::AnalyticsWorker::Settings delivery;
  delivery.eventFile = dir / "analytics.jsonl";
  delivery.queueFile = dir / "analytics_unsent.jsonl";
  delivery.deviceId = "0123456789abcdef0123456789abcdef";
  delivery.maxQueued = 2 * kEvents;
  if (state.range(0) == 1) delivery.endpoint = silent.Url("/events");
  if (state.range(0) == 2) delivery.endpoint = RefusingUrl();

  delivery.backoffBase = std::chrono::milliseconds(10);
  // Argument 3 measures the calls alone: no worker, only the in-memory history.
  game::FirebaseAnalyticsManager::SetDelivery(state.range(0) == 3 ? std::nullopt : std::optional(delivery));

  engine::EngineSettings settings;
  settings.fixedFrameTime = true;
  auto engine = std::make_unique<engine::Engine>(settings);
  game::FirebaseAnalyticsManager* analytics = game::FirebaseAnalyticsManager::Instance();
  engine->RunFrames(1);
  std::vector<double> first;  // the first call of each burst, after the pause
  std::vector<double> rest;
  first.reserve(kEvents);
  rest.reserve(kEvents);
  int value = 0;
  for (auto _ : state) {
    const bool pause = ++value % kBurst == 1;
    if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto start = std::chrono::steady_clock::now();
    analytics->earn_virtual_currency(game::ItemID::COIN, value, "PopupGameWin");
    const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    (pause ? first : rest).push_back(micros);
  }
  std::vector<double> all = first;
  all.insert(all.end(), rest.begin(), rest.end());
  const auto quantile = [](std::vector<double> times, double q) {
    if (times.empty()) return 0.0;
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, static_cast<std::size_t>(q * static_cast<double>(times.size())))];
  };
  state.counters["median_us"] = quantile(all, 0.5);
  state.counters["p99_us"] = quantile(all, 0.99);
  state.counters["max_us"] = quantile(all, 1.0);
  state.counters["over_5us"] = static_cast<double>(std::count_if(all.begin(), all.end(), [](double t) { return t > 5.0; }));
  state.counters["after_pause_median_us"] = quantile(first, 0.5);
  state.counters["in_burst_median_us"] = quantile(rest, 0.5);
  state.counters["in_burst_p99_us"] = quantile(rest, 0.99);
  const auto quitting = std::chrono::steady_clock::now();
  engine.reset();
  state.counters["quit_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - quitting).count();
  std::ifstream in(dir / "analytics.jsonl");
  state.counters["lines_written"] =
      static_cast<double>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
  game::FirebaseAnalyticsManager::SetDelivery(std::nullopt);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_AnalyticsLogEvent)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(kEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
