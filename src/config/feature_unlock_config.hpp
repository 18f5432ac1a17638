#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json_value.hpp"

namespace game {

// From which profile level each feature of the menu opens ("ConfigData/FeatureUnlockConfig").
class FeatureUnlockConfig {
 public:
  // The features that can be gated. The values are fixed.
  enum class FeatureID : std::int32_t {
    Story = 0,
    Base = 1,
    Missions = 2,
    Outfits = 3,
    Weapons = 4,
    DailyGift = 5,
  };

  // One row of the table.
  struct FeatureUnlock {
    std::string name;  // label for the people editing the table
    FeatureID featureID = FeatureID::Story;
    std::int32_t unlockLevel = 1;  // the profile level from which the feature is open
  };

  std::vector<FeatureUnlock> featureUnlocks;

  // True when the live profile's level (read now, not cached) is at least the unlock level of the
  // first row for `featureID`. False, with a debug line, when no row names the feature.
  bool IsUnlocked(FeatureID featureID) const;
  // The first row for `featureID`; null when there is none.
  const FeatureUnlock* Find(FeatureID featureID) const;

  // Every feature, in value order.
  static const std::vector<FeatureID>& AllFeatures();
  // The enumerator name ("DailyGift").
  static std::string_view FeatureName(FeatureID featureID);
  // The feature whose enumerator name is exactly `name`.
  static std::optional<FeatureID> FeatureFromName(std::string_view name);

  // The table written in `json`; rows with faults are left out.
  static FeatureUnlockConfig FromJson(const engine::JsonValue& json);
};

}  // namespace game
