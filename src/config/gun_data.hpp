#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/e_gun_type.hpp"
#include "config/weapon_group.hpp"
#include "engine/platform/json_value.hpp"
#include "profile/item_id.hpp"

namespace game {

class IconRecipe;

// One weapon of the catalogue: the hero's bows and guns and the weapons of enemies and bosses.
// Read-only at run time; owned by its group.
class GunData {
 public:
  std::string name;                                                         // display name
  WeaponGroup::WeaponGroupID groupID = WeaponGroup::WeaponGroupID::Simple;  // equals its group's
  ItemID id = ItemID::None;                                                 // unique in the catalogue
  std::string bullet;  // name of the bullet template each shot takes from the pool
  EGunType typeBullet = EGunType::SINGLE;
  float speed = 0.0f;               // bullet speed, world units per second
  std::int32_t damage = 0;          // per bullet
  std::int32_t bulletPerShot = 1;   // bullets of one BURST shot
  float timeNextBullet = 0.0f;      // seconds between the bullets of one shot
  float timeNextShot = 0.0f;        // seconds between shots while an AUTOMATIC weapon is held
  std::int32_t maxCapacity = 1;     // magazine size
  ItemID priceItem = ItemID::COIN;  // COIN or GEM; anything else cannot be bought
  std::int32_t price = 0;

  // The weapon's icon from the sprite table; null when the table has none.
  const IconRecipe* icon() const;

  // The enumerator name ("BURST").
  static std::string_view TypeName(EGunType type);
  // The fire mode whose enumerator name is exactly `name`.
  static std::optional<EGunType> TypeFromName(std::string_view name);
  // The record written in `json`, or nullopt after recording its faults.
  static std::optional<GunData> FromJson(const engine::JsonValue& json);
};

}  // namespace game
