#include "services/firebase_analytics_manager.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/platform/atomic_file.hpp"
#include "profile/current_user.hpp"

namespace game {

std::optional<std::filesystem::path>& FirebaseAnalyticsManager::eventFile() {
  static std::optional<std::filesystem::path> file;
  return file;
}

void FirebaseAnalyticsManager::SetEventFile(std::optional<std::filesystem::path> file) {
  eventFile() = std::move(file);
}

std::optional<FirebaseRemote::FetchSettings>& FirebaseAnalyticsManager::remoteSettings() {
  static std::optional<FirebaseRemote::FetchSettings> settings;
  return settings;
}

void FirebaseAnalyticsManager::SetRemoteSettings(std::optional<FirebaseRemote::FetchSettings> settings) {
  remoteSettings() = std::move(settings);
}

void FirebaseAnalyticsManager::Awake() {
  remote = std::make_unique<FirebaseRemote>();
  database = std::make_unique<FirebaseDataBaseCustom>(this);
  if (const auto& settings = remoteSettings()) {
    // The last good document holds from the first frame; a fresher one replaces it when it comes.
    // Without an address nothing is fetched and the built-in values hold, cached or not.
    if (!settings->url.empty() && settings->cacheFile) remote->UseCache(*settings->cacheFile);
    remote->FetchDataAsync(*settings);
  }
  // The desktop services need nothing from the platform, so they are ready at once.
  firebaseInitialized = true;
  database->OnInit(url_db);
}

void FirebaseAnalyticsManager::LogEvent(const std::string& name) { LogEvent(name, {}); }

void FirebaseAnalyticsManager::LogEvent(const std::string& name, const Parameters& parameters) {
  if (!firebaseInitialized) return;
  sent_.push_back({name, parameters});
  if (sent_.size() > kHistory) sent_.pop_front();
  spdlog::debug("analytics event {}", name);
  if (!eventFile()) return;
  nlohmann::ordered_json line;
  line["event"] = name;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) params[key] = value;
  line["parameters"] = std::move(params);
  std::string notAFile;
  if (!engine::AtomicFile::IsAbsentOrRegular(*eventFile(), notAFile)) {
    // Appending to a FIFO would hold the game until something reads it.
    spdlog::warn("not appending to the analytics file: {}", notAFile);
    return;
  }
  // Names and parameters come from the profile and the content: bytes that are not UTF-8 are
  // written as U+FFFD rather than let the library throw out of the game's frame.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::ofstream out(*eventFile(), std::ios::app);
  out << text << '\n';
  // A lost analytics line is not worth interrupting play for; say so once per failure.
  if (!out) spdlog::warn("cannot append to the analytics file {}", eventFile()->string());
}

namespace {

std::string LevelText() {
  const CurrentUser* user = CurrentUser::main();
  return std::to_string(user != nullptr ? user->level() : 1);
}

// The shortest decimal text that reads back as the same float (1, 0.5, 0.6666667).
std::string ShortFloat(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
  return std::string(text, result.ptr);
}

}  // namespace

void FirebaseAnalyticsManager::level_up() { LogEvent("level_up", {{"level", LevelText()}}); }

void FirebaseAnalyticsManager::winrate(int checkpoint, const std::string& status, int firstWinCount,
                                       float percentComplete) {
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

void FirebaseAnalyticsManager::spend_virtual_currency(ItemID item, int value, const std::string& location) {
  const std::string name(ItemIDName(item));
  LogEvent("spend_virtual_currency", {{"item_name", name},
                                      {"virtual_currency_name", name},
                                      {"value", std::to_string(value)},
                                      {"location", location},
                                      {"level", LevelText()}});
}

}  // namespace game
