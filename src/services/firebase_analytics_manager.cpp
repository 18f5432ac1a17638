#include "services/firebase_analytics_manager.hpp"

#include <fstream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace game {

std::optional<std::filesystem::path>& FirebaseAnalyticsManager::eventFile() {
  static std::optional<std::filesystem::path> file;
  return file;
}

void FirebaseAnalyticsManager::SetEventFile(std::optional<std::filesystem::path> file) { eventFile() = std::move(file); }

void FirebaseAnalyticsManager::Awake() {
  remote = std::make_unique<FirebaseRemote>();
  // The desktop services need nothing from the platform, so they are ready at once.
  firebaseInitialized = true;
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
  std::ofstream out(*eventFile(), std::ios::app);
  out << line.dump() << '\n';
  // A lost analytics line is not worth interrupting play for; say so once per failure.
  if (!out) spdlog::warn("cannot append to the analytics file {}", eventFile()->string());
}

}  // namespace game
