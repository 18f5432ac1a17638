// The cost of one item write of the live profile: serialise the whole profile, checksum it, put
// both into the device store and write the store file, with 10 and with 200 level records, against
// a real store file in a temporary folder. Every write is timed; median and p99 are counters.
// Also: the parts of a save on their own, and the resident memory around thousands of writes.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/platform/atomic_file.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/key_value_store.hpp"
#include "profile/current_user.hpp"
#include "profile/item_id.hpp"
#include "profile/user_utils.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// A temporary data folder with the device store installed in it, like the executable's.
class BenchStore {
 public:
  BenchStore() {
    spdlog::set_level(spdlog::level::warn);
    char pattern[] = "/tmp/slowshot-profile-bench-XXXXXX";
    dir_ = mkdtemp(pattern);
    store_.Open(dir_ / "store.json");
    // Keys other parts of the game keep beside the profile.
    const char* types[] = {"Kill_Enemies", "Earn_Coin", "Fire_Bullets", "Score_Headshots", "Complete_All_Missions"};
    for (const char* type : types) {
      store_.SetInt(std::string("DailyQuest") + type, 3);
      store_.SetInt(std::string("isCompletedDailyQuest") + type, 0);
      store_.SetInt(std::string("isClaimedDailyQuest") + type, 0);
    }
    store_.SetString("DailyQuestIndexs", "10;3;0;6;");
    store_.SetFloat("Music Volume", 0.8f);
    store_.SetFloat("SFX Volume", 1.0f);
    store_.SetInt("showui", 1);
    engine::DeviceStore::Install(&store_);
  }
  ~BenchStore() {
    game::CurrentUser::SetMain(nullptr);
    engine::DeviceStore::Install(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;
  engine::KeyValueStore& store() { return store_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  engine::KeyValueStore store_;
};

// A played profile: `levels` level records, a few dozen items owned.
std::unique_ptr<game::CurrentUser> PlayedProfile(int levels) {
  auto user = std::make_unique<game::CurrentUser>();
  user->name = "Bench Player";
  for (int n = 1; n <= levels; ++n) {
    game::LevelStatistic record;
    record.total_checkpoint = 3;
    record.current_checkpoint = n < levels ? 3 : 1;
    record.failedCount = n % 4;
    user->sessions[n] = record;
  }
  for (const game::ItemID id : game::AllItemIDs())
    if (game::ItemIDValue(id) < 600) user->inventory[id] = game::ItemIDValue(id) < 5 ? 1000 : 1;
  user->dailyMissionSchedule->ExpiredTime = game::DateTime::FromCivil(2024, 3, 2, 12, 0, 0);
  return user;
}

// Waits until every save made so far is on disk.
void Settle(engine::KeyValueStore& store) {
  std::string error;
  if (!store.WaitForFlush(error)) std::fprintf(stderr, "%s\n", error.c_str());
}

long ResidentKiB() {
  long pages = 0;
  long resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))]; };
  state.counters["median_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["p999_us"] = at(0.999);
  state.counters["max_us"] = micros.back();
}

// One item write (GEM: the coin write adds only the daily-mission report) of the live profile.
// Second argument: 0 = the store flushes in the background (the game's setting), 1 = each save
// flushes before it returns.
void BM_ProfileItemWrite(benchmark::State& state) {
  BenchStore bench;
  const bool flushInSave = state.range(1) != 0;
  if (flushInSave) bench.store().SetFlushMode(engine::KeyValueStore::FlushMode::BeforeReturning);
  game::CurrentUser::SetMain(PlayedProfile(static_cast<int>(state.range(0))));
  game::CurrentUser& user = *game::CurrentUser::main();
  std::vector<double> micros;
  micros.reserve(100000);
  std::int32_t value = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    user[game::ItemID::GEM] = ++value;
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  // Whatever the store does in the background, the write is whole on disk by the end.
  Settle(bench.store());
  state.counters["profile_bytes"] = static_cast<double>(bench.store().GetString(game::UserUtils::kProfileKey).size());
  state.counters["store_bytes"] = static_cast<double>(std::filesystem::file_size(bench.dir() / "store.json"));
  if (!flushInSave) {
    state.counters["saves_per_flush"] =
        static_cast<double>(bench.store().SavesWritten()) / static_cast<double>(std::max<std::uint64_t>(1, bench.store().FlushesDone()));
  }
  ReportPercentiles(state, micros);
  state.SetLabel(std::to_string(state.range(0)) + " level records, " +
                 (flushInSave ? "flush in the save" : "flush in the background"));
}
BENCHMARK(BM_ProfileItemWrite)
    ->ArgNames({"records", "flush_in_save"})
    ->Args({10, 0})
    ->Args({200, 0})
    ->Args({10, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The parts of a save on their own.
void BM_ProfileSerialize(benchmark::State& state) {
  BenchStore bench;
  const auto user = PlayedProfile(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(user->SerializeToText());
}
BENCHMARK(BM_ProfileSerialize)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ProfileChecksum(benchmark::State& state) {
  BenchStore bench;
  const std::string text = PlayedProfile(static_cast<int>(state.range(0)))->SerializeToText();
  for (auto _ : state) benchmark::DoNotOptimize(game::UserUtils::CheckSum(text));
}
BENCHMARK(BM_ProfileChecksum)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_StoreSerialize(benchmark::State& state) {
  BenchStore bench;
  game::UserUtils::WriteProfileOnDevice(*PlayedProfile(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(bench.store().Serialize());
}
BENCHMARK(BM_StoreSerialize)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// The store's save alone (its text, write and rename; the flush in the background).
void BM_StoreSave(benchmark::State& state) {
  BenchStore bench;
  game::UserUtils::WriteProfileOnDevice(*PlayedProfile(static_cast<int>(state.range(0))));
  std::vector<double> micros;
  std::string error;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!bench.store().Save(error)) state.SkipWithError(error.c_str());
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  Settle(bench.store());
  ReportPercentiles(state, micros);
}
BENCHMARK(BM_StoreSave)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The file write and rename alone, without a flush.
void BM_AtomicReplaceWithoutFlush(benchmark::State& state) {
  BenchStore bench;
  game::UserUtils::WriteProfileOnDevice(*PlayedProfile(static_cast<int>(state.range(0))));
  const std::string text = bench.store().Serialize();
  std::vector<double> micros;
  std::string error;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!engine::AtomicFile::ReplaceWithoutFlush(bench.dir() / "unflushed.json", text, error))
      state.SkipWithError(error.c_str());
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  ReportPercentiles(state, micros);
}
BENCHMARK(BM_AtomicReplaceWithoutFlush)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The file write alone, with the flush to disk (write, fsync, rename, fsync of the folder).
void BM_AtomicReplaceWithFlush(benchmark::State& state) {
  BenchStore bench;
  game::UserUtils::WriteProfileOnDevice(*PlayedProfile(static_cast<int>(state.range(0))));
  const std::string text = bench.store().Serialize();
  std::vector<double> micros;
  std::string error;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!engine::AtomicFile::Replace(bench.dir() / "flushed.json", text, error)) state.SkipWithError(error.c_str());
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  ReportPercentiles(state, micros);
}
BENCHMARK(BM_AtomicReplaceWithFlush)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Resident memory before and after thousands of item writes in a row.
void BM_ProfileWriteMemory(benchmark::State& state) {
  BenchStore bench;
  game::CurrentUser::SetMain(PlayedProfile(200));
  game::CurrentUser& user = *game::CurrentUser::main();
  const int writes = static_cast<int>(state.range(0));
  // Warm-up: the allocator's pools and the page cache of the file reach their working size.
  for (int i = 0; i < 200; ++i) user[game::ItemID::GEM] = i;
  Settle(bench.store());
  long before = 0;
  long after = 0;
  for (auto _ : state) {
    before = ResidentKiB();
    for (int i = 0; i < writes; ++i) user[game::ItemID::GEM] = i;
    Settle(bench.store());
    after = ResidentKiB();
  }
  state.counters["rss_before_KiB"] = static_cast<double>(before);
  state.counters["rss_after_KiB"] = static_cast<double>(after);
  state.counters["rss_growth_KiB"] = static_cast<double>(after - before);
  state.SetLabel(std::to_string(writes) + " writes, 200 level records");
}
BENCHMARK(BM_ProfileWriteMemory)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
