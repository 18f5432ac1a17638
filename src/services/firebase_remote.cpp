/*
 * Keeps the remote tuning values and replaces them from a cached file or a fetched document.
 * FetchDataAsync runs the transfer, parsing and cache write on a worker thread, which leaves an
 * Outcome under a mutex; Poll collects it and FetchComplete activates it. UseCache does its
 * reading on the calling thread. ParseDocument takes a document whole or not at all, so a refused
 * one leaves the active values alone. The active values have no lock: the getters, UseCache and
 * Poll belong on one thread.
 */
#include "services/firebase_remote.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/platform/atomic_file.hpp"

namespace game {

// What the worker hands the main thread: the transfer, and for a completed one the document read.
struct FirebaseRemote::Outcome {
  HttpGet::Result fetch;
  // False after a failed transfer as well as after a refused document; only the latter fills
  // fault.
  bool valid = false;
  std::string fault;
  std::map<std::string, Value> values;
  // A failed cache write does not make the outcome invalid: the values are still activated and
  // this text is logged.
  std::string cacheError;
  std::chrono::system_clock::time_point finished;
};

// The fetch under way: its worker, the flag that stops it, and its outcome once there.
struct FirebaseRemote::Pending {
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  // Empty until the worker finishes; guarded by mutex.
  std::optional<Outcome> outcome;
  std::thread worker;

  // The flag is raised before the join so that the fetch can stop early instead of running its
  // full course. The join is required: the worker writes into this object, and destroying a
  // joinable thread ends the program.
  ~Pending() {
    cancel = true;
    if (worker.joinable()) worker.join();
  }
};

FirebaseRemote::FirebaseRemote() {
  // The type held here decides what ParseDocument accepts for a key: time_show_inter takes 45 but
  // not 45.0 or 45.5, which JSON parsing reads as floating point. The getters do not read this
  // table; they fall back to their caller's default.
  defaults = {
      {"level_show_inter", std::int64_t{3}},
      {"show_banner", std::int64_t{1}},
      {"show_inter", std::int64_t{1}},
      {"show_video", std::int64_t{1}},
      {"android_version", std::int64_t{0}},
      {"type_update", std::int64_t{0}},
      {"time_show_inter", std::int64_t{45}},
      {"progress_revive_level_normal", 0.5},
      // The float 0.7 widened, as the game has always registered it.
      {"progress_revive_level_boss", static_cast<double>(0.7f)},
  };
}

FirebaseRemote::~FirebaseRemote() = default;
// A fetch under way survives a move: only the owning pointer changes hands, so the worker's raw
// pointer to Pending stays good.
FirebaseRemote::FirebaseRemote(FirebaseRemote&& other) noexcept = default;
FirebaseRemote& FirebaseRemote::operator=(FirebaseRemote&& other) noexcept = default;

// Replaces the whole set. A key absent from the new values returns to the getter's default, not to
// its earlier value.
void FirebaseRemote::Activate(std::map<std::string, Value> values) {
  active_ = std::move(values);
  IsInit = true;
}

int FirebaseRemote::GetIntValue(const std::string& key, int valueDefault) const {
  if (!IsInit) return valueDefault;
  const auto it = active_.find(key);
  if (it == active_.end()) return valueDefault;
  // A double is cut toward zero, so 0.5 reads as 0. Of an integer such as 4294967301 (2^32 + 5),
  // the mask below leaves 5.
  const std::int64_t wide = std::holds_alternative<std::int64_t>(it->second)
                                ? std::get<std::int64_t>(it->second)
                                : static_cast<std::int64_t>(std::get<double>(it->second));
  // Only the low 32 bits are kept, as the service's typed read does.
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide) & 0xFFFFFFFFu));
}

float FirebaseRemote::GetFloatValue(const std::string& key, float valueDefault) const {
  if (!IsInit) return valueDefault;
  const auto it = active_.find(key);
  if (it == active_.end()) return valueDefault;
  const double wide = std::holds_alternative<double>(it->second) ? std::get<double>(it->second)
                                                                  : static_cast<double>(std::get<std::int64_t>(it->second));
  return static_cast<float>(wide);
}

float FirebaseRemote::GetTimeShowInter() const { return static_cast<float>(GetIntValue("time_show_inter", 45)); }

float FirebaseRemote::Get_Progress_revive_level_normal() const {
  return GetFloatValue("progress_revive_level_normal", 0.5f);
}

float FirebaseRemote::Get_Progress_revive_level_boss() const { return GetFloatValue("progress_revive_level_boss", 0.7f); }

bool FirebaseRemote::ParseDocument(std::string_view text, std::map<std::string, Value>& values,
                                   std::string& fault) const {
  // With exceptions turned off, malformed text yields a discarded value, tested next, instead of a
  // throw.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    fault = "the document is not JSON";
    return false;
  }
  if (!document.is_object()) {
    fault = "the document is not a JSON object of keys and values";
    return false;
  }
  // Collected apart from the caller's map, which stays untouched unless every key passes.
  std::map<std::string, Value> read;
  for (const auto& [key, value] : document.items()) {
    const auto known = std::find_if(defaults.begin(), defaults.end(), [&](const auto& d) { return d.first == key; });
    if (known == defaults.end()) {
      fault = "\"" + key + "\": is no remote configuration key";
      return false;
    }
    if (std::holds_alternative<std::int64_t>(known->second)) {
      // Non-negative JSON integers are held as unsigned, and the whole-number test below accepts
      // them. Without this check 9223372036854775808 would turn negative when read as a signed
      // value.
      if (value.is_number_unsigned() &&
          value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        fault = "\"" + key + "\": " + value.dump() + " is beyond the 64-bit range";
        return false;
      }
      if (!value.is_number_integer()) {
        fault = "\"" + key + "\": " + value.dump() + " is not a whole number";
        return false;
      }
      read[key] = value.get<std::int64_t>();
    } else {
      // The type is tested first because get<double> throws on a string or other non-number.
      if (!value.is_number() || !std::isfinite(value.get<double>())) {
        fault = "\"" + key + "\": " + value.dump() + " is not a finite number";
        return false;
      }
      // Whole numbers become doubles here, so 1 for progress_revive_level_normal is stored as 1.0.
      read[key] = value.get<double>();
    }
  }
  values = std::move(read);
  return true;
}

const char* FirebaseRemote::Kept() const { return IsInit ? "the cached values stay" : "the built-in values stay"; }

bool FirebaseRemote::UseCache(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be checked counts as no cache,
  // without a warning.
  if (!std::filesystem::exists(file, ec)) return false;
  std::string text;
  std::string error;
  if (!engine::AtomicFile::ReadAll(file, text, error, HttpGet::Limits{}.maxBytes)) {
    spdlog::warn("remote configuration: the cached document is not used: {}", error);
    return false;
  }
  std::map<std::string, Value> values;
  std::string fault;
  if (!ParseDocument(text, values, fault)) {
    spdlog::warn("remote configuration: the cached document {} is not used: {}", file.string(), fault);
    return false;
  }
  spdlog::info("remote configuration: {} cached value(s) from {} active", values.size(), file.string());
  Activate(std::move(values));
  return true;
}

void FirebaseRemote::FetchDataAsync(const FetchSettings& settings) {
  // One fetch per object: the flag is not cleared after a failure or cancellation, so there is no
  // retry. An empty address returns before setting it, leaving a later call free to fetch.
  if (fetchStarted_) return;
  if (settings.url.empty()) {
    spdlog::info("remote configuration: no address set, nothing fetched; the built-in values hold");
    return;
  }
  fetchStarted_ = true;
  url_ = settings.url;
  pending_ = std::make_unique<Pending>();
  Pending* pending = pending_.get();
  // The worker owns copies of everything it reads; `pending` outlives it (its destructor joins).
  pending->worker = std::thread([pending, settings, parse = FirebaseRemote()]() {
    Outcome outcome;
    outcome.fetch = HttpGet::Fetch(settings.url, settings.limits, &pending->cancel);
    if (outcome.fetch.ok) {
      outcome.valid = parse.ParseDocument(outcome.fetch.body, outcome.values, outcome.fault);
      // Only a document that parsed reaches the cache, so a refused one cannot displace the last
      // good copy. FetchComplete recognises a failed write by a non-empty cacheError, hence the
      // fallback text.
      if (outcome.valid && settings.cacheFile &&
          !engine::AtomicFile::Replace(*settings.cacheFile, outcome.fetch.body, outcome.cacheError) &&
          outcome.cacheError.empty())
        outcome.cacheError = "the cache could not be written";
    }
    outcome.finished = std::chrono::system_clock::now();
    // Locked only for the handover, so Poll never waits on the mutex for the network or the cache
    // write.
    const std::lock_guard<std::mutex> lock(pending->mutex);
    pending->outcome = std::move(outcome);
  });
}

bool FirebaseRemote::Poll() {
  if (pending_ == nullptr) return false;
  std::optional<Outcome> outcome;
  {
    // The outcome is moved out and the lock released before pending_ is reset, since the reset
    // destroys both the mutex and the stored outcome.
    const std::lock_guard<std::mutex> lock(pending_->mutex);
    outcome = std::move(pending_->outcome);
  }
  if (!outcome) return false;
  pending_.reset();  // the worker has stored its outcome and is ending; this waits for it
  FetchComplete(*outcome);
  // True means the fetch has ended, even if it failed or was refused; it does not promise new
  // values.
  return true;
}

void FirebaseRemote::FetchComplete(const Outcome& outcome) {
  // Tested before ok so that a deliberate stop logs no warning.
  if (outcome.fetch.canceled) {
    spdlog::info("Fetch canceled.");
    return;
  }
  if (!outcome.fetch.ok) {
    spdlog::info("Fetch encountered an error.");
    spdlog::warn("remote configuration: {}: {}; {}", url_, outcome.fetch.error, Kept());
    return;
  }
  spdlog::info("Fetch completed successfully!");
  if (!outcome.valid) {
    spdlog::warn("remote configuration: {} refused: {}; {}", url_, outcome.fault, Kept());
    return;
  }
  if (!outcome.cacheError.empty())
    spdlog::warn("remote configuration: not kept for offline runs: {}", outcome.cacheError);
  Activate(outcome.values);
  const std::time_t when = std::chrono::system_clock::to_time_t(outcome.finished);
  std::tm utc{};
  gmtime_r(&when, &utc);
  // With a four-digit year the stamp takes 23 characters and a terminator, which fits.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &utc);
  spdlog::info("Remote data loaded and ready (last fetch time {}).", stamp);
  spdlog::info("remote configuration: {} value(s) from {} active", outcome.values.size(), url_);
}

}  // namespace game
