/*
 * Turns calls from the game into analytics events and starts the remote values, messaging and
 * cloud-save hook. Awake builds these helpers and runs Initialize only when the platform status is
 * "Available"; the static settings are read during that start, so changing them later does not
 * reach what was built. Public events pass through LogEvent, which drops them before the start,
 * records them in a bounded history and calls Send. Send adds time, session, sequence number and
 * the current property list, then pushes to the worker if there is one.
 */
#include "services/firebase_analytics_manager.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/platform/device_store.hpp"
#include "profile/current_user.hpp"

namespace game {

// A function-local static is built on its first use, so SetDelivery works before the manager
// exists. The two accessors below rely on the same rule.
std::optional<AnalyticsWorker::Settings>& FirebaseAnalyticsManager::delivery() {
  static std::optional<AnalyticsWorker::Settings> settings;
  return settings;
}

void FirebaseAnalyticsManager::SetDelivery(std::optional<AnalyticsWorker::Settings> settings) {
  delivery() = std::move(settings);
}

std::optional<FirebaseRemote::FetchSettings>& FirebaseAnalyticsManager::remoteSettings() {
  static std::optional<FirebaseRemote::FetchSettings> settings;
  return settings;
}

void FirebaseAnalyticsManager::SetRemoteSettings(std::optional<FirebaseRemote::FetchSettings> settings) {
  remoteSettings() = std::move(settings);
}

std::string& FirebaseAnalyticsManager::platformStatus() {
  static std::string status = "Available";
  return status;
}

void FirebaseAnalyticsManager::SetPlatformStatus(std::string status) { platformStatus() = std::move(status); }

// The helpers are built before the status check, so their pointers are set even when the service
// stays unavailable.
void FirebaseAnalyticsManager::Awake() {
  remote = std::make_unique<FirebaseRemote>();
  message = std::make_unique<FirebaseMessage>();
  database = std::make_unique<FirebaseDataBaseCustom>(this);
  // The desktop services need nothing installed, so the check answers at once.
  dependencyStatus = platformStatus();
  // Returning here leaves firebaseInitialized false: LogEvent and OnSetProperty then do nothing,
  // and none of the helpers' OnInit methods run from here.
  if (dependencyStatus != "Available") {
    spdlog::error("analytics: the platform services are {}; no events, remote values or cloud save this run",
                  dependencyStatus);
    return;
  }
  Initialize();
}

void FirebaseAnalyticsManager::Initialize() {
  if (const auto& settings = delivery()) {
    worker_ = std::make_unique<AnalyticsWorker>(*settings);
    userId = settings->deviceId;
  }
  // The stored switch is applied before the login event is pushed; the worker starts with sending
  // on, so a later call could let that event into the queue on a device that has it off.
  sendingOn_ = engine::DeviceStore::Get().GetInt(kSendingKey, 1) != 0;
  if (worker_) worker_->SetSending(sendingOn_);
  // Set before the login event so that this event already carries the property.
  userProperties_ = std::make_shared<const AnalyticsWorker::Pairs>(AnalyticsWorker::Pairs{{"sign_up_method", "Google"}});
  // Calls Send directly because LogEvent would still drop the event, the flag being set on the
  // next line. The login event therefore does not appear in sentEvents().
  Send("login", {});
  firebaseInitialized = true;
  if (const auto& settings = remoteSettings()) {
    // The last good document holds from the first frame; a fresher one replaces it when it comes.
    // Without an address nothing is fetched and the built-in values hold, cached or not.
    if (!settings->url.empty() && settings->cacheFile) remote->UseCache(*settings->cacheFile);
    // Returns without waiting for the transfer; its result takes effect only when Poll is called
    // on the remote object.
    remote->FetchDataAsync(*settings);
  }
  message->OnInit();
  database->OnInit(url_db);
}

void FirebaseAnalyticsManager::LogEvent(const std::string& name) { LogEvent(name, {}); }

void FirebaseAnalyticsManager::LogEvent(const std::string& name, const Parameters& parameters) {
  if (!firebaseInitialized) return;
  sent_.push_back({name, parameters});
  // The 257th event pushes out the first, so the history never stays above 256. It fills whether
  // or not a worker exists.
  if (sent_.size() > kHistory) sent_.pop_front();
  spdlog::debug("analytics event {}", name);
  Send(name, parameters);
}

void FirebaseAnalyticsManager::Send(const std::string& name, const Parameters& parameters) {
  // The event is counted before the session id and sequence number are read for it, and is counted
  // even without a worker.
  session_.Count(AnalyticsSession::Clock::now());
  if (worker_)
    worker_->Push({AnalyticsWorker::Body(name, parameters), std::chrono::system_clock::now(), session_.id(),
                   session_.sequence(), userProperties_});
}

// Builds a new list and swaps the pointer. The worker thread may still be reading the old list
// through a queued event, so editing that one in place would be a data race.
void FirebaseAnalyticsManager::OnSetProperty(const std::string& key, const std::string& value) {
  if (!firebaseInitialized) return;
  // Events already handed over keep the properties they were sent with.
  auto properties = std::make_shared<AnalyticsWorker::Pairs>(userProperties_ ? *userProperties_ : AnalyticsWorker::Pairs{});
  // Replacing the value of an existing key keeps keys unique: setting "sign_up_method" again
  // leaves one pair, in its old position.
  const auto same = std::find_if(properties->begin(), properties->end(), [&](const auto& p) { return p.first == key; });
  if (same != properties->end()) {
    same->second = value;
  } else {
    properties->emplace_back(key, value);
  }
  userProperties_ = std::move(properties);
}

void FirebaseAnalyticsManager::SetSending(bool on) {
  sendingOn_ = on;
  // Stored even when there is no worker, so the next start reads the choice back in Initialize.
  engine::DeviceStore::Get().SetInt(kSendingKey, on ? 1 : 0);
  if (worker_) worker_->SetSending(on);
}

namespace {

// Without a live profile the level is reported as 1.
std::string LevelText() {
  const CurrentUser* user = CurrentUser::main();
  return std::to_string(user != nullptr ? user->level() : 1);
}

// The shortest decimal text that reads back as the same float (1, 0.5, 0.6666667).
std::string ShortFloat(float value) {
  // The longest shortest-form float, such as -1.17549435e-38, takes 15 characters, so 32 is
  // enough. to_chars adds no terminator; result.ptr marks the end.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
  return std::string(text, result.ptr);
}

}  // namespace

void FirebaseAnalyticsManager::level_up() { LogEvent("level_up", {{"level", LevelText()}}); }

void FirebaseAnalyticsManager::winrate(int checkpoint, const std::string& status, int firstWinCount,
                                       float percentComplete) {
  // NaN is tested first because clamp's comparisons are all false for it and would let it through.
  // Otherwise 1.2 is sent as "1" and -0.1 as "0".
  const float percent = std::isnan(percentComplete) ? 0.0f : std::clamp(percentComplete, 0.0f, 1.0f);
  LogEvent("winrate", {{"level", LevelText()},
                       {"checkpoint", std::to_string(checkpoint)},
                       {"status", status},
                       {"firstWinCount", std::to_string(firstWinCount)},
                       {"percent_complete", ShortFloat(percent)}});
}

void FirebaseAnalyticsManager::videoAds(const std::string& location) {
  LogEvent("videoAds", {{"location", location}, {"level", LevelText()}});
}

void FirebaseAnalyticsManager::earn_virtual_currency(ItemID item, int value, const std::string& location) {
  const std::string name(ItemIDName(item));
  LogEvent("earn_virtual_currency", {{"item_name", name},
                                     {"virtual_currency_name", name},
                                     {"value", std::to_string(value)},
                                     {"location", location},
                                     {"level", LevelText()}});
}

// The value goes out as passed, with no change of sign: spending 50 is sent as "50", and only the
// event name tells it from earning.
void FirebaseAnalyticsManager::spend_virtual_currency(ItemID item, int value, const std::string& location) {
  const std::string name(ItemIDName(item));
  LogEvent("spend_virtual_currency", {{"item_name", name},
                                      {"virtual_currency_name", name},
                                      {"value", std::to_string(value)},
                                      {"location", location},
                                      {"level", LevelText()}});
}

}  // namespace game
