/*
 * Binds the shared item catalogue to weapons and adds the rules for buying them. The alias below
 * names the group type, the item type, the list inside a group and the profile field for the
 * equipped item, and lookups, ownership and random offers go through it. Methods that need the
 * weapon lists work on the object FromJson builds, while the static ones take a weapon and act on
 * the live profile.
 */
#include "config/gun_data_manager.hpp"

#include <spdlog/spdlog.h>

#include "config/enum_names.hpp"
#include "config/item_catalogue.hpp"

namespace game {

namespace {

using WeaponGroupID = WeaponGroup::WeaponGroupID;
using Catalogue = ItemCatalogue<WeaponGroup, GunData, &WeaponGroup::weaponDataCollection, &User::weapon>;

// GunData::FromJson reads a weapon's "groupID" through these same names, so renaming one here
// changes what content files must say.
constexpr EnumNames<WeaponGroupID, 8> kGroupNames({{
    {WeaponGroupID::Simple, "Simple"},
    {WeaponGroupID::Power, "Power"},
    {WeaponGroupID::Legendary, "Legendary"},
    {WeaponGroupID::Super, "Super"},
    {WeaponGroupID::Ultimate, "Ultimate"},
    {WeaponGroupID::Base, "Base"},
    {WeaponGroupID::EnemyBow, "EnemyBow"},
    {WeaponGroupID::BossBow, "BossBow"},
}});

// Handed to the catalogue as the message for when no unowned weapon is left.
constexpr const char* kNoneLeft = "Da co du het free gun";

}  // namespace

std::string_view WeaponGroup::GroupName(WeaponGroupID id) { return kGroupNames.Name(id); }

std::optional<WeaponGroupID> WeaponGroup::GroupFromName(std::string_view name) { return kGroupNames.FromName(name); }

const GunData* GunDataManager::Find(ItemID itemID) const { return Catalogue::Find(weaponGroups, itemID); }

WeaponGroupID GunDataManager::GetWeaponType(ItemID item) const {
  const std::optional<std::size_t> index = Catalogue::GroupIndexOf(weaponGroups, item);
  // The position can be cast to an ID because group i has groupID i. An unknown item also gives
  // Simple; Find tells the two cases apart.
  return index ? static_cast<WeaponGroupID>(*index) : WeaponGroupID::Simple;
}

std::vector<const GunData*> GunDataManager::GetOwnedGuns(WeaponGroupID groupID) const {
  return Catalogue::Owned(weaponGroups, groupID);
}

std::optional<std::vector<const GunData*>> GunDataManager::GetNotOwnedWeapons(
    std::span<const WeaponGroupID> groups) const {
  return Catalogue::NotOwned(weaponGroups, groups, kNoneLeft);
}

const GunData* GunDataManager::GetRandomNotOwnedWeapon(std::span<const WeaponGroupID> groups,
                                                       std::span<const GunData* const> ignoreGuns,
                                                       WeaponGroupID preferGroup) const {
  return Catalogue::RandomNotOwned(weaponGroups, groups, ignoreGuns, preferGroup, kNoneLeft);
}

bool GunDataManager::IsOwned(const GunData& gun) { return Catalogue::Count(gun.id) > 0; }

void GunDataManager::Equip(const GunData& gun) { Catalogue::Equip(gun); }

void GunDataManager::Grant(const GunData& gun) { Catalogue::Grant(gun); }

bool GunDataManager::CanBuy(const GunData& gun) {
  // A price item that is not a currency is refused before any count is read. The profile test
  // matters to Buy as well, which uses the profile without testing it again.
  if (!IsCurrency(gun.priceItem) || CurrentUser::main() == nullptr) return false;
  // Holding exactly the price is enough: 500 buys at 500, 499 does not, and a price of 0 needs
  // nothing.
  return Catalogue::Count(gun.priceItem) >= gun.price;
}

bool GunDataManager::Buy(const GunData& gun) {
  if (!CanBuy(gun)) {
    spdlog::debug("Khong du {} de mua {}", ItemIDName(gun.priceItem), gun.name);
    return false;
  }
  // The price, the weapon and the equip go to the store in one write: a crash leaves the old
  // profile or the new one, never coins taken without the weapon.
  CurrentUser* user = CurrentUser::main();
  // Set before AddItems, which does the saving, so that the equip is part of the same write.
  user->weapon = gun.id;
  // The price is taken as a negative count. Negating it cannot overflow for weapons read by
  // GunData::FromJson, which accepts prices from 0 to the 32-bit maximum.
  user->AddItems({{gun.priceItem, -gun.price}, {gun.id, 1}});
  return true;
}

GunDataManager GunDataManager::FromJson(const engine::JsonValue& json) {
  GunDataManager catalogue;
  json.OnlyKnown({"freeGroupIDs", "buyCoinGroupIDs", "spinGemGroupIDs", "weaponGroups"});
  // The groups have to be read first, as the three lists below are read against them.
  catalogue.weaponGroups = Catalogue::ReadGroups(json, "weaponGroups", "weaponDataCollection", GunData::FromJson);
  catalogue.freeGroupIDs = Catalogue::ReadGroupList(json, "freeGroupIDs", catalogue.weaponGroups, "weaponGroups");
  catalogue.buyCoinGroupIDs = Catalogue::ReadGroupList(json, "buyCoinGroupIDs", catalogue.weaponGroups, "weaponGroups");
  catalogue.spinGemGroupIDs = Catalogue::ReadGroupList(json, "spinGemGroupIDs", catalogue.weaponGroups, "weaponGroups");
  return catalogue;
}

}  // namespace game
