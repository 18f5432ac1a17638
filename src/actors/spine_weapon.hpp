#pragma once

#include <string>
#include <vector>

#include "actors/weapon_attackment.hpp"
#include "profile/item_id.hpp"

namespace game {

// How one weapon item is drawn on the hero's skeleton: the attachments to set, in order.
struct SpineWeapon {
  std::string name;
  ItemID weaponId = ItemID::None;
  std::vector<WeaponAttackment> attackments;
};

}  // namespace game
