/*
 * Decides whether a menu feature is open at the player's present level. FromJson fills the rows,
 * and a single name table serves the reading of feature names, the naming of features in logs and
 * the list of all features. IsUnlocked finds the row and reads the level again on each call, so a
 * newly gained level counts at once. A feature without a row stays locked.
 */
#include "config/feature_unlock_config.hpp"

#include <limits>

#include <spdlog/spdlog.h>

#include "config/enum_names.hpp"
#include "profile/current_user.hpp"

namespace game {

namespace {

using FeatureID = FeatureUnlockConfig::FeatureID;

// A new FeatureID needs an entry here, in value order, and a larger size. Without one it cannot be
// named in content, has an empty name and is absent from AllFeatures.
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
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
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

// The result points into featureUnlocks and holds only until that vector changes.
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
  // The unlock level itself is enough: a row with 5 is closed at level 4 and open at 5.
  return level >= row->unlockLevel;
}

FeatureUnlockConfig FeatureUnlockConfig::FromJson(const engine::JsonValue& json) {
  FeatureUnlockConfig config;
  json.OnlyKnown({"featureUnlocks"});
  config.featureUnlocks = json.ObjectList<FeatureUnlock>("featureUnlocks", [](const engine::JsonValue& row) {
    row.OnlyKnown({"name", "featureID", "unlockLevel"});
    FeatureUnlock entry;
    if (auto v = row.Text("name")) entry.name = *v;
    if (auto v = row.Named<FeatureID>("featureID", "a feature", FeatureFromName)) entry.featureID = *v;
    // A row at the lowest accepted level, 1, is open even without a live profile.
    if (auto v = row.Int("unlockLevel", 1, std::numeric_limits<std::int32_t>::max())) entry.unlockLevel = *v;
    return std::optional<FeatureUnlock>(entry);
  });
  return config;
}

}  // namespace game
