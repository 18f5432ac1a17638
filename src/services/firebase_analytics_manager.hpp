#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton.hpp"
#include "services/firebase_data_base_custom.hpp"
#include "services/firebase_remote.hpp"

#include "profile/item_id.hpp"

namespace game {

// The gateway to analytics and the owner of the remote tuning values. On desktop every event
// sent is appended as one JSON line to the events file of the data directory (when one is set)
// and kept in a short in-memory history that tests and the developer panel read.
class FirebaseAnalyticsManager : public Singleton<FirebaseAnalyticsManager> {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  // One event as it was sent.
  struct SentEvent {
    std::string name;
    Parameters parameters;
  };

  // Most events the in-memory history keeps; older ones drop off.
  static constexpr std::size_t kHistory = 256;

  // Where events go on this machine; nullopt keeps them in memory only. Set before first use.
  static void SetEventFile(std::optional<std::filesystem::path> file);
  // Where the remote tuning values come from; nullopt (the default) fetches nothing. When the
  // service starts it activates the cached document and starts the fetch. Set before first use.
  static void SetRemoteSettings(std::optional<FirebaseRemote::FetchSettings> settings);

  // True once the service started; events before that are dropped.
  bool firebaseInitialized = false;
  // The remote tuning values; never null once the service exists.
  std::unique_ptr<FirebaseRemote> remote;
  // The cloud-save hook, started with url_db; never null once the service exists.
  std::unique_ptr<FirebaseDataBaseCustom> database;
  // The cloud database's address; empty, as no build of the game names one.
  std::string url_db;

  // Sends `name` with no parameters (dropped while not initialised).
  void LogEvent(const std::string& name);
  // Sends `name` with string parameters in the given order (dropped while not initialised).
  void LogEvent(const std::string& name, const Parameters& parameters);
  // The events of the level flow; "level" is the live profile's level at the call.
  // A level is won (sent before its "winrate").
  void level_up();
  // A level ends: won ("Completed", percent 1) or lost ("Failed").
  void winrate(int checkpoint, const std::string& status, int firstWinCount, float percentComplete);
  // The player chose to watch a rewarded video at `location` ("PopupGameWin" ...).
  void videoAds(const std::string& location);
  // The player receives `value` of `item` at `location`.
  void earn_virtual_currency(ItemID item, int value, const std::string& location);
  // The player spends `value` of `item` at `location`.
  void spend_virtual_currency(ItemID item, int value, const std::string& location);

  // The last events sent, oldest first.
  const std::deque<SentEvent>& sentEvents() const { return sent_; }

  void Awake() override;

 private:
  static std::optional<std::filesystem::path>& eventFile();
  static std::optional<FirebaseRemote::FetchSettings>& remoteSettings();
  std::deque<SentEvent> sent_;
};

}  // namespace game
