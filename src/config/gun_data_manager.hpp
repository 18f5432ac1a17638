#pragma once

#include <optional>
#include <span>
#include <vector>

#include "config/gun_data.hpp"
#include "config/weapon_group.hpp"
#include "engine/platform/json_value.hpp"
#include "profile/item_id.hpp"

namespace game {

// The weapon catalogue ("ConfigData/WeaponConfig"): every weapon by group, the groups that feed
// the free, coin and gem-spin offers, and ownership against the live profile (a weapon is owned
// when its count is above 0; the equipped one is the profile's `weapon`).
class GunDataManager {
 public:
  using WeaponGroupID = WeaponGroup::WeaponGroupID;

  std::vector<WeaponGroupID> freeGroupIDs;     // free and video-unlocked offers come from these
  std::vector<WeaponGroupID> buyCoinGroupIDs;  // the coin offer comes from these
  std::vector<WeaponGroupID> spinGemGroupIDs;  // the gem spin is filled from these
  std::vector<WeaponGroup> weaponGroups;       // group i has groupID i

  // The first weapon with `itemID`; null when none.
  const GunData* Find(ItemID itemID) const;
  // The group holding `item`; Simple when no group does.
  WeaponGroupID GetWeaponType(ItemID item) const;
  // Owned weapons of `groupID`, in group order; empty when none.
  std::vector<const GunData*> GetOwnedGuns(WeaponGroupID groupID) const;
  // Weapons not owned of each listed group, groups in the given order; nullopt (logged) when none.
  std::optional<std::vector<const GunData*>> GetNotOwnedWeapons(std::span<const WeaponGroupID> groups) const;
  // An unowned weapon of `groups` that is not in `ignoreGuns`: the first of `preferGroup` in list
  // order if any, else a random one; null when nothing is left.
  const GunData* GetRandomNotOwnedWeapon(std::span<const WeaponGroupID> groups,
                                         std::span<const GunData* const> ignoreGuns, WeaponGroupID preferGroup) const;

  // True when the live profile owns `gun`.
  static bool IsOwned(const GunData& gun);
  // Sets the profile's weapon to `gun` and saves (free; owning is the caller's business).
  static void Equip(const GunData& gun);
  // Adds 1 to the profile's count of `gun` and equips it, in one profile write.
  static void Grant(const GunData& gun);
  // True when the price is in COIN or GEM and the profile holds at least that much.
  static bool CanBuy(const GunData& gun);
  // Takes the price and grants `gun` in one profile write; false (nothing changes) when it
  // cannot be bought.
  static bool Buy(const GunData& gun);

  // The catalogue written in `json`, with its shape checked; faulty weapons are left out.
  static GunDataManager FromJson(const engine::JsonValue& json);
};

}  // namespace game
