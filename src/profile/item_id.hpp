#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace game {

// Identifier of everything the profile counts. The numeric values are written into saved profiles
// and analytics parameters, so they are fixed; values between the listed ones are not assigned.
enum class ItemID : std::int32_t {
  COIN = 0,
  GEM = 1,
  VIDEO_ADS = 2,
  DAY = 4,
  OUTFIT_CLASSIC_WARRIOR = 10,
  OUTFIT_CLASSIC_JUSTICE_WARRIOR = 11,
  OUTFIT_CLASSIC_DARK_POWER = 12,
  OUTFIT_CLASSIC_NATURAL_POWER = 13,
  OUTFIT_CLASSIC_SUPER_WARRIOR = 14,
  OUTFIT_CLASSIC_KANA = 15,
  OUTFIT_CLASSIC_KATAMA = 16,
  OUTFIT_CLASSIC_KATAMA_2 = 17,
  OUTFIT_ULTIMATE_BATMAN = 100,
  OUTFIT_ULTIMATE_DEADPOOL = 101,
  OUTFIT_ULTIMATE_KUROSAWA = 102,
  OUTFIT_ULTIMATE_GHOST = 103,
  OUTFIT_ULTIMATE_HALLOWEEN = 104,
  OUTFIT_ULTIMATE_SPAWN = 105,
  OUTFIT_BASE_1 = 200,
  OUTFIT_BASE_2 = 201,
  WEAPON_SINGLE_STEEL_BOW = 300,
  WEAPON_SINGLE_IRON_BOW = 301,
  WEAPON_SINGLE_BLUE_SKY_BOW = 302,
  WEAPON_SINGLE_WONDER_BOW = 303,
  WEAPON_SINGLE_PEARL_EYE = 304,
  WEAPON_SINGLE_ANCIENT_VESTIGE = 305,
  WEAPON_BURST_GIANT_CRYSTAL = 400,
  WEAPON_BURST_BRILLIANT_HEAVEN = 401,
  WEAPON_BURST_DRAGON_BREATH = 402,
  WEAPON_BURST_SKELETON_KING = 403,
  WEAPON_BURST_DARK_NIGHT = 404,
  WEAPON_BURST_GOLDEN_GREEN = 405,
  WEAPON_BURST_NATURE_POWER = 406,
  WEAPON_AUTOMATIC_TERMINATOR = 500,
  WEAPON_AUTOMATIC_UNDERWORLD = 501,
  WEAPON_AUTOMATIC_FLAMING_PHOENIX = 502,
  WEAPON_AUTOMATIC_WAR_LORD = 503,
  WEAPON_AUTOMATIC_DEMON_KING = 504,
  WEAPON_SUPER_1 = 600,
  WEAPON_SUPER_2 = 601,
  WEAPON_ULTIMATE_1 = 700,
  WEAPON_ULTIMATE_2 = 701,
  WEAPON_BASE_1 = 800,
  WEAPON_BASE_2 = 801,
  // Declaration order is not numeric order here; the values are authoritative.
  WEAPON_BOSS_4_A = 901,
  WEAPON_BOSS_2_A = 902,
  WEAPON_BOSS_1_1 = 903,
  WEAPON_BOSS_1_B = 904,
  WEAPON_BOSS_2_B = 905,
  WEAPON_BOSS_3_B = 906,
  WEAPON_BOSS_4_B = 907,
  WEAPON_BOSS_5_A = 908,
  WEAPON_BOSS_3_A = 909,
  WEAPON_BOSS_5_B = 910,
  WEAPON_ENEMY = 1000,
  WEAPON_ENEMY_LIGHTNING = 1001,
  None = 9999,
};

// Every assigned ItemID, in declaration order.
std::span<const ItemID> AllItemIDs();
// The enumerator's name ("COIN", "WEAPON_BOSS_4_A", "None"); empty for an unassigned value.
std::string_view ItemIDName(ItemID id);
// The ItemID whose enumerator name is exactly `name`; nullopt when there is none.
std::optional<ItemID> ItemIDFromName(std::string_view name);
// The ItemID with this numeric value; nullopt when the value is not assigned.
std::optional<ItemID> ItemIDFromValue(std::int32_t value);
// The numeric value that profiles and analytics carry.
constexpr std::int32_t ItemIDValue(ItemID id) { return static_cast<std::int32_t>(id); }
// Reward routing: COIN and GEM (the value taken as unsigned is at most 1) are currencies.
constexpr bool IsCurrency(ItemID id) { return static_cast<std::uint32_t>(id) <= 1u; }
// Reward routing: not a currency nor a counter, and below 300: an outfit.
constexpr bool IsOutfit(ItemID id) {
  return !IsCurrency(id) && id != ItemID::VIDEO_ADS && id != ItemID::DAY && ItemIDValue(id) < 300;
}
// Reward routing: 300 and above (None included, which callers never grant): a weapon.
constexpr bool IsWeapon(ItemID id) { return ItemIDValue(id) >= 300; }

}  // namespace game
