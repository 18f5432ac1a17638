#include "config/feature_unlock_config.hpp"

#include <limits>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "config/content_reader.hpp"
#include "config/enum_names.hpp"
#include "profile/current_user.hpp"

namespace game {

namespace {

using FeatureID = FeatureUnlockConfig::FeatureID;

constexpr EnumNames<FeatureID, 6> kFeatureNames({{
    {FeatureID::Story, "Story"},
    {FeatureID::Base, "Base"},
    {FeatureID::Missions, "Missions"},
    {FeatureID::Outfits, "Outfits"},
    {FeatureID::Weapons, "Weapons"},
    {FeatureID::DailyGift, "DailyGift"},
}});

}  // namespace

const std::vector<FeatureID>& FeatureUnlockConfig::AllFeatures() {
  static const std::vector<FeatureID> all = [] {
    std::vector<FeatureID> ids;
    for (const auto& entry : kFeatureNames.entries()) ids.push_back(entry.first);
    return ids;
  }();
  return all;
}

std::string_view FeatureUnlockConfig::FeatureName(FeatureID featureID) { return kFeatureNames.Name(featureID); }

std::optional<FeatureID> FeatureUnlockConfig::FeatureFromName(std::string_view name) {
  return kFeatureNames.FromName(name);
}

const FeatureUnlockConfig::FeatureUnlock* FeatureUnlockConfig::Find(FeatureID featureID) const {
  for (const FeatureUnlock& row : featureUnlocks)
    if (row.featureID == featureID) return &row;
  return nullptr;
}

bool FeatureUnlockConfig::IsUnlocked(FeatureID featureID) const {
  const FeatureUnlock* row = Find(featureID);
  if (row == nullptr) {
    spdlog::debug("FeatureUnlockConfig: no unlock row for {}", FeatureName(featureID));
    return false;
  }
  // Without a live profile the player is where a new one starts.
  const CurrentUser* user = CurrentUser::main();
  const std::int32_t level = user != nullptr ? user->level() : 1;
  return level >= row->unlockLevel;
}

FeatureUnlockConfig FeatureUnlockConfig::FromJson(const nlohmann::json& json, ContentReader& reader) {
  FeatureUnlockConfig config;
  reader.OnlyKnown(json, "", {"featureUnlocks"});
  config.featureUnlocks = reader.ObjectList<FeatureUnlock>(
      json, "featureUnlocks", "", [&](const nlohmann::json& row, const std::string& path) {
        reader.OnlyKnown(row, path, {"name", "featureID", "unlockLevel"});
        FeatureUnlock entry;
        if (auto v = reader.Text(row, "name", path)) entry.name = *v;
        if (auto v = reader.NamedField<FeatureID>(row, "featureID", path, "a feature", FeatureFromName))
          entry.featureID = *v;
        if (auto v = reader.Int(row, "unlockLevel", path, 1, std::numeric_limits<std::int32_t>::max()))
          entry.unlockLevel = *v;
        return std::optional<FeatureUnlock>(entry);
      });
  return config;
}

}  // namespace game
