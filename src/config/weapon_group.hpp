#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The record type; config/gun_data.hpp completes it (it needs the group enumeration below).
class GunData;

// One group of the weapon catalogue, its weapons in display order.
class WeaponGroup {
 public:
  // The groups. The values are fixed: the group at position i of the catalogue has value i.
  enum class WeaponGroupID : std::int32_t {
    Simple = 0,
    Power = 1,
    Legendary = 2,
    Super = 3,
    Ultimate = 4,
    Base = 5,
    EnemyBow = 6,
    BossBow = 7,
  };

  std::string name;  // for the people editing the catalogue
  WeaponGroupID groupID = WeaponGroupID::Simple;
  std::vector<GunData> weaponDataCollection;

  // The enumerator name ("Legendary"); empty for a value outside the list.
  static std::string_view GroupName(WeaponGroupID id);
  // The group whose enumerator name is exactly `name`.
  static std::optional<WeaponGroupID> GroupFromName(std::string_view name);
};

}  // namespace game
