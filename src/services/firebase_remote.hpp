#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "services/http_get.hpp"

namespace game {

// The remote tuning values: built-in defaults, replaced by a JSON document of key-value pairs
// once one has been activated. Until then every lookup answers the caller's default. The
// document is fetched on a worker thread; what it brings is activated on the main thread when
// Poll sees it, so readers on the main thread see the defaults or the new values, never a mix.
class FirebaseRemote {
 public:
  using Value = std::variant<std::int64_t, double>;

  // Where the document comes from and where the last good one is kept.
  struct FetchSettings {
    std::string url;  // http, https or file; empty: nothing is fetched
    HttpGet::Limits limits;
    std::optional<std::filesystem::path> cacheFile;  // the last good document
  };

  // Registers the built-in default of every key.
  FirebaseRemote();
  // Cancels a fetch still under way and waits for its worker, which stops within moments.
  ~FirebaseRemote();
  FirebaseRemote(FirebaseRemote&& other) noexcept;
  FirebaseRemote& operator=(FirebaseRemote&& other) noexcept;
  FirebaseRemote(const FirebaseRemote&) = delete;
  FirebaseRemote& operator=(const FirebaseRemote&) = delete;

  // True once fetched (or cached) values are active.
  bool IsInit = false;
  // The built-in defaults, in the order they are registered with the service.
  std::vector<std::pair<std::string, Value>> defaults;

  // Makes `values` the active ones and sets IsInit (the fetch's completion calls this).
  void Activate(std::map<std::string, Value> values);
  // `valueDefault` until activated; then the active value truncated to 32 bits, or
  // `valueDefault` when the key has no value.
  int GetIntValue(const std::string& key, int valueDefault) const;
  // As GetIntValue, with the active value narrowed to float.
  float GetFloatValue(const std::string& key, float valueDefault) const;
  // Seconds between interstitials ("time_show_inter", default 45).
  float GetTimeShowInter() const;
  // The checkpoint fraction from which a normal map offers a revive (default 0.5).
  float Get_Progress_revive_level_normal() const;
  // The boss health fraction below which a boss map offers a revive (default 0.7).
  float Get_Progress_revive_level_boss() const;

  // Reads a document into `values`: a JSON object of known keys, integers for the integer keys
  // and numbers for the others. False with `fault` naming the first key that is wrong, or saying
  // the text is not JSON; `values` is then left as it was.
  bool ParseDocument(std::string_view text, std::map<std::string, Value>& values, std::string& fault) const;
  // Activates the document kept in `file` by an earlier fetch. False, with one log line unless
  // the file is simply absent, when there is none to use.
  bool UseCache(const std::filesystem::path& file);
  // Starts the one fetch of this run on a worker thread (nothing when the address is empty or a
  // fetch was started before). A good document is written to the cache file by the worker.
  void FetchDataAsync(const FetchSettings& settings);
  // Main thread, between frames: when the fetch has ended, logs how, activates a good document
  // and returns true (once). False while it runs and when there is none.
  bool Poll();
  // True from FetchDataAsync until Poll has handled the fetch's end.
  bool Fetching() const { return pending_ != nullptr; }

 private:
  struct Pending;
  struct Outcome;
  void FetchComplete(const Outcome& outcome);
  // What stays when a document is refused or none arrives, for the log.
  const char* Kept() const;

  std::map<std::string, Value> active_;
  std::unique_ptr<Pending> pending_;
  bool fetchStarted_ = false;
  std::string url_;
};

}  // namespace game
