#include "services/firebase_remote.hpp"

namespace game {

FirebaseRemote::FirebaseRemote() {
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

void FirebaseRemote::Activate(std::map<std::string, Value> values) {
  active_ = std::move(values);
  IsInit = true;
}

int FirebaseRemote::GetIntValue(const std::string& key, int valueDefault) const {
  if (!IsInit) return valueDefault;
  const auto it = active_.find(key);
  if (it == active_.end()) return valueDefault;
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

}  // namespace game
