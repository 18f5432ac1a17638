#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton.hpp"
#include "services/analytics_session.hpp"
#include "services/analytics_worker.hpp"
#include "services/firebase_data_base_custom.hpp"
#include "services/firebase_message.hpp"
#include "services/firebase_remote.hpp"

#include "profile/item_id.hpp"

namespace game {

// The gateway to analytics and the owner of the remote tuning values. On desktop every event sent
// is handed to a worker thread that appends it as one JSON line to the events file of the data
// directory and, with an endpoint configured and sending on, posts it there; the last events are
// also kept in a short in-memory history that tests and the developer panel read.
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

  // Device store key of the sending switch (1 on, 0 off; on when never set).
  static constexpr const char* kSendingKey = "AnalyticsSending";
  // An analytics visit ends after this long without an event; the next event starts a new session.
  static constexpr std::chrono::minutes kSessionTimeout{30};

  // Where events go (file, queue, endpoint); nullopt keeps them in memory only. Set before first use.
  static void SetDelivery(std::optional<AnalyticsWorker::Settings> settings);
  // What the platform's service check answers at start ("Available" unless set); any other status
  // leaves the service uninitialised. Set before first use.
  static void SetPlatformStatus(std::string status);
  // Where the remote tuning values come from; nullopt (the default) fetches nothing. When the
  // service starts it activates the cached document and starts the fetch. Set before first use.
  static void SetRemoteSettings(std::optional<FirebaseRemote::FetchSettings> settings);

  // True once the service started; events before that are dropped.
  bool firebaseInitialized = false;
  // The platform's answer to the service check; "unavailable" until it came.
  std::string dependencyStatus = "unavailable";
  // The analytics user id: the device's identifier, set by the initialisation.
  std::string userId;
  // The remote tuning values; never null once the service exists.
  std::unique_ptr<FirebaseRemote> remote;
  // The push messaging hook; never null once the service exists.
  std::unique_ptr<FirebaseMessage> message;
  // The cloud-save hook, started with url_db; never null once the service exists.
  std::unique_ptr<FirebaseDataBaseCustom> database;
  // The cloud database's address; empty, as no build of the game names one.
  std::string url_db;

  // Sends `name` with no parameters (dropped while not initialised).
  void LogEvent(const std::string& name);
  // Sends `name` with string parameters in the given order (dropped while not initialised).
  void LogEvent(const std::string& name, const Parameters& parameters);
  // Sets user property `key` to `value` for the events that follow (ignored while not initialised).
  void OnSetProperty(const std::string& key, const std::string& value);
  // Turns sending to the endpoint on or off and stores the switch; events are still written locally.
  void SetSending(bool on);
  // True while the sending switch is on (whether or not an endpoint is configured).
  bool sendingOn() const { return sendingOn_; }
  // The worker that records and sends the events; null when no delivery was set.
  AnalyticsWorker* worker() { return worker_.get(); }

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
  static std::optional<AnalyticsWorker::Settings>& delivery();
  static std::optional<FirebaseRemote::FetchSettings>& remoteSettings();
  static std::string& platformStatus();
  void Initialize();
  // Hands the event to the worker with its time, session and sequence number.
  void Send(const std::string& name, const Parameters& parameters);

  std::deque<SentEvent> sent_;
  std::unique_ptr<AnalyticsWorker> worker_;
  bool sendingOn_ = true;
  AnalyticsSession session_{kSessionTimeout};
  std::shared_ptr<const AnalyticsWorker::Pairs> userProperties_;
};

}  // namespace game
