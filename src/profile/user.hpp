#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "profile/item_id.hpp"
#include "profile/level_statistic.hpp"

namespace game {

// The profile's base: level records, identity strings and the equipped outfit and weapon.
// CurrentUser adds the inventory and the device persistence.
class User {
 public:
  using LevelStatistic = game::LevelStatistic;

  User() = default;
  virtual ~User() = default;
  User(const User&) = default;
  User& operator=(const User&) = default;

  // One record per level number (1-based), in level order.
  std::map<std::int32_t, LevelStatistic> sessions;
  // Player name from social login; "" when none.
  std::string name;
  // Social-login user id; "" when none.
  std::string facebookID;
  // Equipped outfit.
  ItemID outfit = ItemID::OUTFIT_CLASSIC_WARRIOR;
  // Equipped weapon.
  ItemID weapon = ItemID::WEAPON_SINGLE_STEEL_BOW;

  // 1 plus the largest level number whose record is complete; 1 when none is (gaps are not filled).
  std::int32_t level() const;
  // current_checkpoint of the record for level(), or 0 when there is no such record.
  std::int32_t GetCheckPoint() const;
  // Sets current_checkpoint of the record for level(); does nothing when there is no such record.
  void SetCheckPoint(std::int32_t checkpoint);
};

}  // namespace game
