/*
 * Pins the item numbers, their names and the range checks that sort them. Lookups run both ways,
 * from id to name or value and back, and AllItemIDs supplies the list for the round trip. Code
 * that adds an item has to keep the existing numbers and update the expected total.
 */
#include "profile/item_id.hpp"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

// The numbers have gaps and do not simply count up: 2 is followed by 4, and 17 and 105 are both
// outfits. Inserting a member must therefore not shift the others.
TEST(ProfileItemID, FixedValues) {
  EXPECT_EQ(ItemIDValue(ItemID::COIN), 0);
  EXPECT_EQ(ItemIDValue(ItemID::GEM), 1);
  EXPECT_EQ(ItemIDValue(ItemID::VIDEO_ADS), 2);
  EXPECT_EQ(ItemIDValue(ItemID::DAY), 4);
  EXPECT_EQ(ItemIDValue(ItemID::OUTFIT_CLASSIC_WARRIOR), 10);
  EXPECT_EQ(ItemIDValue(ItemID::OUTFIT_CLASSIC_KATAMA_2), 17);
  EXPECT_EQ(ItemIDValue(ItemID::OUTFIT_ULTIMATE_SPAWN), 105);
  EXPECT_EQ(ItemIDValue(ItemID::OUTFIT_BASE_2), 201);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_SINGLE_STEEL_BOW), 300);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_BURST_NATURE_POWER), 406);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_AUTOMATIC_DEMON_KING), 504);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_SUPER_2), 601);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_ULTIMATE_2), 701);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_BASE_2), 801);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_BOSS_4_A), 901);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_BOSS_1_1), 903);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_BOSS_3_A), 909);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_BOSS_5_B), 910);
  EXPECT_EQ(ItemIDValue(ItemID::WEAPON_ENEMY_LIGHTNING), 1001);
  EXPECT_EQ(ItemIDValue(ItemID::None), 9999);
  static_assert(sizeof(ItemID) == 4);
}

TEST(ProfileItemID, EveryMemberHasOneNameAndValue) {
  // The fixed total makes any added or removed member fail here until the number is changed on
  // purpose.
  EXPECT_EQ(AllItemIDs().size(), 57u);
  std::set<std::int32_t> values;
  std::set<std::string_view> names;
  for (const ItemID id : AllItemIDs()) {
    values.insert(ItemIDValue(id));
    names.insert(ItemIDName(id));
    EXPECT_EQ(ItemIDFromName(ItemIDName(id)), id);
    EXPECT_EQ(ItemIDFromValue(ItemIDValue(id)), id);
  }
  // Sets drop duplicates, so a size equal to the list's proves that no two members share a value,
  // and the next check does the same for names.
  EXPECT_EQ(values.size(), AllItemIDs().size());
  EXPECT_EQ(names.size(), AllItemIDs().size());
}

TEST(ProfileItemID, NamesForAnalytics) {
  EXPECT_EQ(ItemIDName(ItemID::COIN), "COIN");
  EXPECT_EQ(ItemIDName(ItemID::WEAPON_BOSS_4_A), "WEAPON_BOSS_4_A");
  EXPECT_EQ(ItemIDName(ItemID::None), "None");
  // An unassigned number between two members yields an empty name, while the reverse lookups
  // signal failure with an empty optional. Name lookup is case-sensitive, so "coin" does not find
  // COIN.
  EXPECT_EQ(ItemIDName(static_cast<ItemID>(3)), "");
  EXPECT_EQ(ItemIDFromValue(3), std::nullopt);
  EXPECT_EQ(ItemIDFromValue(900), std::nullopt);
  EXPECT_EQ(ItemIDFromName("coin"), std::nullopt);
}

TEST(ProfileItemID, RewardRoutingByRange) {
  EXPECT_TRUE(IsCurrency(ItemID::COIN));
  EXPECT_TRUE(IsCurrency(ItemID::GEM));
  EXPECT_FALSE(IsCurrency(ItemID::VIDEO_ADS));
  // A negative value guards the lower bound: a check written only as "at most 1" would accept it.
  EXPECT_FALSE(IsCurrency(static_cast<ItemID>(-1)));
  // The values probe the borders: 201 is still an outfit, 4 lies below that range, and 300 is
  // already a weapon, as is 910.
  EXPECT_TRUE(IsOutfit(ItemID::OUTFIT_BASE_2));
  EXPECT_FALSE(IsOutfit(ItemID::DAY));
  EXPECT_FALSE(IsOutfit(ItemID::WEAPON_SINGLE_STEEL_BOW));
  EXPECT_TRUE(IsWeapon(ItemID::WEAPON_SINGLE_STEEL_BOW));
  EXPECT_TRUE(IsWeapon(ItemID::WEAPON_BOSS_5_B));
}

}  // namespace
}  // namespace game
