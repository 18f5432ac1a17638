/*
 * Tests the weapon catalogue: lookups, ownership, the choice of a free weapon, buying and the
 * checks made on loading. The fixture parses a small catalogue and makes a profile live. Catalogue
 * queries combine its fixed records with the item counts in that profile, so tests change
 * ownership by setting counts. The static calls that grant, equip and buy act on the same live
 * profile, which must therefore exist first. The load checks need no profile and run on edited
 * copies of the catalogue text.
 */
#include "config/gun_data_manager.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/platform/log_capture.hpp"
#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

using GroupID = WeaponGroup::WeaponGroupID;

// Two Simple bows A (300) then B (301), one Power bow C (400), one enemy bow (1000).
constexpr const char* kCatalogue = R"({
  "freeGroupIDs": ["Simple", "Power"],
  "buyCoinGroupIDs": ["Simple"],
  "spinGemGroupIDs": ["Power"],
  "weaponGroups": [
    {"name": "s", "groupID": "Simple", "weaponDataCollection": [
      {"name": "A", "groupID": "Simple", "id": "WEAPON_SINGLE_STEEL_BOW", "bullet": "arrow", "typeBullet": "SINGLE",
       "speed": 20, "damage": 10, "bulletPerShot": 1, "timeNextBullet": 0, "timeNextShot": 0, "maxCapacity": 8,
       "priceItem": "COIN", "price": 100},
      {"name": "B", "groupID": "Simple", "id": "WEAPON_SINGLE_IRON_BOW", "bullet": "arrow", "typeBullet": "SINGLE",
       "speed": 20, "damage": 12, "bulletPerShot": 1, "timeNextBullet": 0, "timeNextShot": 0, "maxCapacity": 8,
       "priceItem": "GEM", "price": 5}]},
    {"name": "p", "groupID": "Power", "weaponDataCollection": [
      {"name": "C", "groupID": "Power", "id": "WEAPON_BURST_GIANT_CRYSTAL", "bullet": "arrow", "typeBullet": "BURST",
       "speed": 25, "damage": 15, "bulletPerShot": 3, "timeNextBullet": 0.05, "timeNextShot": 0, "maxCapacity": 8,
       "priceItem": "COIN", "price": 300}]},
    {"name": "l", "groupID": "Legendary", "weaponDataCollection": [
      {"name": "E", "groupID": "Legendary", "id": "WEAPON_ENEMY", "bullet": "enemy_arrow", "typeBullet": "SINGLE",
       "speed": 10, "damage": 1, "bulletPerShot": 1, "timeNextBullet": 0, "timeNextShot": 0, "maxCapacity": 9,
       "priceItem": "None", "price": 0}]}
  ]
})";

// The letters match the name fields in kCatalogue, so a failed expectation can be traced to its
// record.
constexpr ItemID A = ItemID::WEAPON_SINGLE_STEEL_BOW;
constexpr ItemID B = ItemID::WEAPON_SINGLE_IRON_BOW;
constexpr ItemID C = ItemID::WEAPON_BURST_GIANT_CRYSTAL;
constexpr ItemID E = ItemID::WEAPON_ENEMY;

class ConfigGunDataManager : public test::ConfigFixture {
 protected:
  ConfigGunDataManager() {
    catalogue = test::ParseAsset<GunDataManager>(kCatalogue, faults);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(faults.empty()) << faults.front();
    // The profile goes live here because ownership queries and the static calls reach it without
    // being passed it. The pointer lets tests change that same profile.
    user = &LiveProfileAtLevel(1);
  }
  // The ids of a query's records, in order.
  static std::vector<ItemID> Ids(const std::vector<const GunData*>& guns) {
    std::vector<ItemID> ids;
    for (const GunData* g : guns) ids.push_back(g->id);
    return ids;
  }
  void Own(std::initializer_list<ItemID> ids) {
    for (ItemID id : ids) user->SetItem(id, 1);
  }

  std::vector<std::string> faults;
  GunDataManager catalogue;
  CurrentUser* user = nullptr;
  const std::vector<GroupID> simple{GroupID::Simple};
  // Legendary is left out, so the enemy bow cannot turn up in picks made from this list.
  const std::vector<GroupID> simpleAndPower{GroupID::Simple, GroupID::Power};
};

TEST_F(ConfigGunDataManager, FindAndGroupOfAnItem) {
  ASSERT_NE(catalogue.Find(C), nullptr);
  EXPECT_EQ(catalogue.Find(C)->name, "C");
  // An absent item gives null here, yet GetWeaponType below answers with the first group for the
  // same item. Only Find can tell whether the catalogue holds an item.
  EXPECT_EQ(catalogue.Find(ItemID::WEAPON_SUPER_1), nullptr);
  EXPECT_EQ(catalogue.GetWeaponType(C), GroupID::Power);
  EXPECT_EQ(catalogue.GetWeaponType(E), GroupID::Legendary);
  // An item no group holds opens the weapon screen on the first group.
  EXPECT_EQ(catalogue.GetWeaponType(ItemID::WEAPON_SUPER_1), GroupID::Simple);
}

TEST_F(ConfigGunDataManager, OwnershipFollowsTheProfileCount) {
  const GunData& b = *catalogue.Find(B);
  EXPECT_FALSE(GunDataManager::IsOwned(b));
  GunDataManager::Grant(b);
  // A second grant raises the count to 2 instead of stopping at 1. Ownership asks only whether the
  // count is above zero, so setting it back to 0 takes the weapon away again.
  GunDataManager::Grant(b);
  EXPECT_EQ(user->GetItem(B), 2);
  EXPECT_TRUE(GunDataManager::IsOwned(b));
  EXPECT_EQ(Ids(catalogue.GetOwnedGuns(GroupID::Simple)), std::vector<ItemID>{B});
  user->SetItem(B, 0);
  EXPECT_FALSE(GunDataManager::IsOwned(b));
  EXPECT_TRUE(catalogue.GetOwnedGuns(GroupID::Simple).empty());
  EXPECT_TRUE(catalogue.GetOwnedGuns(GroupID::BossBow).empty());  // a group the catalogue lacks
}

TEST_F(ConfigGunDataManager, NotOwnedFollowsTheGroupListOrder) {
  Own({A});
  // The catalogue stores Simple before Power, so getting C ahead of B shows that the caller's list
  // sets the order.
  const std::vector<GroupID> powerFirst{GroupID::Power, GroupID::Simple};
  const auto left = catalogue.GetNotOwnedWeapons(powerFirst);
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(Ids(*left), (std::vector<ItemID>{C, B}));
}

TEST_F(ConfigGunDataManager, PreferredGroupGivesItsFirstUnownedWeaponEveryTime) {
  // Both A and B are unowned in Simple, and twenty seeds must all give A. The preferred group is
  // thus walked in catalogue order, with no random draw affecting the result.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    const GunData* pick = catalogue.GetRandomNotOwnedWeapon(simpleAndPower, {}, GroupID::Simple);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->id, A) << "seed " << seed;
  }
}

TEST_F(ConfigGunDataManager, WithoutPreferredWeaponsLeftThePickIsRandomAmongTheRest) {
  std::set<ItemID> seen;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    engine::Random::InitState(seed);
    // Ultimate is not in this catalogue, so the preference finds nothing and the draw falls back
    // to all unowned weapons of the two listed groups.
    const GunData* pick = catalogue.GetRandomNotOwnedWeapon(simpleAndPower, {}, GroupID::Ultimate);
    ASSERT_NE(pick, nullptr);
    seen.insert(pick->id);
  }
  // With even odds, the chance that 60 draws miss a given weapon is (2/3)^60, about 3 in 100
  // billion. The seeds are fixed, so the outcome repeats from run to run.
  EXPECT_EQ(seen, (std::set<ItemID>{A, B, C}));
}

TEST_F(ConfigGunDataManager, IgnoreListAndNothingLeft) {
  const GunData* a = catalogue.Find(A);
  const GunData* b = catalogue.Find(B);
  const GunData* c = catalogue.Find(C);
  struct Case {
    const char* what;
    std::vector<ItemID> owned;
    std::vector<const GunData*> ignore;
    ItemID expected;  // None: no weapon
    bool logsNoneLeft;
  };
  // Two rows yield no weapon, but only the one where everything is owned logs the message. Running
  // out because of the ignore list is silent, so a caller cannot rely on the log to explain each
  // null.
  const Case cases[] = {
      {"ignored A leaves B first in Simple", {}, {a}, B, false},
      {"ignoring every unowned weapon gives none", {}, {a, b, c}, ItemID::None, false},
      {"owned and ignored together leave C", {A}, {b}, C, false},
      {"everything owned gives none and says so", {A, B, C}, {}, ItemID::None, true},
  };
  for (const Case& k : cases) {
    // The rows share one profile, so counts left by the previous row are cleared before this row's
    // are set.
    for (ItemID id : {A, B, C}) user->SetItem(id, 0);
    for (ItemID id : k.owned) user->SetItem(id, 1);
    // A new capture for each row keeps an earlier row's message from satisfying this one.
    engine::LogCapture capture;
    const GunData* pick = catalogue.GetRandomNotOwnedWeapon(simpleAndPower, k.ignore, GroupID::Simple);
    EXPECT_EQ(pick != nullptr ? pick->id : ItemID::None, k.expected) << k.what;
    EXPECT_EQ(capture.Contains("Da co du het free gun"), k.logsNoneLeft) << k.what;
  }
  // This relies on the last row having left A, B and C owned. A row added after it must leave them
  // owned too.
  EXPECT_FALSE(catalogue.GetNotOwnedWeapons(simpleAndPower).has_value());
}

TEST_F(ConfigGunDataManager, EquipGrantAndBuy) {
  const GunData& a = *catalogue.Find(A);  // 100 COIN
  const GunData& b = *catalogue.Find(B);  // 5 GEM
  const GunData& e = *catalogue.Find(E);  // priced in None
  struct Case {
    const char* what;
    const GunData* gun;
    std::int32_t coins, gems;
    bool bought;
    std::int32_t coinsAfter, gemsAfter;
  };
  // A purchase takes the price from the weapon's own currency only: 7 gems less 5 leaves 2, and
  // the 1000 coins stay. A refused purchase changes neither balance, and a price in None is
  // refused however rich the profile is.
  const Case cases[] = {
      {"exact coin price", &a, 100, 0, true, 0, 0},        {"one coin short", &a, 99, 50, false, 99, 50},
      {"gem price", &b, 1000, 7, true, 1000, 2},           {"gems short", &b, 1000, 4, false, 1000, 4},
      {"not for sale", &e, 1000, 1000, false, 1000, 1000},
  };
  for (const Case& k : cases) {
    user->SetItem(k.gun->id, 0);
    // No row sells this weapon, so finding the bought one equipped afterwards shows that Buy
    // equips as well as grants, and finding this one shows that a refusal left the choice alone.
    user->weapon = ItemID::WEAPON_SUPER_2;
    user->SetItem(ItemID::COIN, k.coins);
    user->SetItem(ItemID::GEM, k.gems);
    EXPECT_EQ(GunDataManager::Buy(*k.gun), k.bought) << k.what;
    EXPECT_EQ(user->GetItem(ItemID::COIN), k.coinsAfter) << k.what;
    EXPECT_EQ(user->GetItem(ItemID::GEM), k.gemsAfter) << k.what;
    EXPECT_EQ(user->GetItem(k.gun->id), k.bought ? 1 : 0) << k.what;
    EXPECT_EQ(user->weapon, k.bought ? k.gun->id : ItemID::WEAPON_SUPER_2) << k.what;
  }
  // Equipping costs nothing and is saved with the profile.
  user->SetItem(ItemID::COIN, 10);
  GunDataManager::Equip(a);
  EXPECT_EQ(user->weapon, A);
  EXPECT_EQ(user->GetItem(ItemID::COIN), 10);
  // 300 is A's item number. The test makes no save call of its own, so the stored profile text
  // must already hold the new weapon when Equip returns.
  EXPECT_NE(Store().GetString("currentUser").find("weapon=\"300\""), std::string::npos);
}

// One edit to the catalogue text and the first fault it must produce. Only the first match of the
// old text is replaced, so it must be long enough to hit the intended record.
struct ShapeFault {
  const char* what;
  const char* from;  // text of kCatalogue to replace...
  const char* to;    // ...by this
  const char* fault;
};

TEST(ConfigGunDataManagerShape, BrokenCataloguesNameTheField) {
  // Group names are checked in two ways: Simpel is no group name at all, while BossBow is a known
  // name that this catalogue has no group for. For a repeated item, the fault is placed on the
  // later record and points back to the earlier one.
  const ShapeFault cases[] = {
      {"groups out of order", R"("name": "p", "groupID": "Power")", R"("name": "p", "groupID": "Super")",
       "test.json: weaponGroups[1].groupID: Super is at position 1 but the group at position 1 must be Power"},
      {"record in the wrong group", R"("name": "C", "groupID": "Power")", R"("name": "C", "groupID": "Simple")",
       "test.json: weaponGroups[1].weaponDataCollection[0].groupID: Simple differs from its group's Power"},
      {"item listed twice", R"("id": "WEAPON_BURST_GIANT_CRYSTAL")", R"("id": "WEAPON_SINGLE_STEEL_BOW")",
       "test.json: weaponGroups[1].weaponDataCollection[0].id: WEAPON_SINGLE_STEEL_BOW is listed twice (also at "
       "weaponGroups[0].weaponDataCollection[0])"},
      {"list names a missing group", R"("spinGemGroupIDs": ["Power"])", R"("spinGemGroupIDs": ["Power", "BossBow"])",
       "test.json: spinGemGroupIDs[1]: group BossBow is not in weaponGroups"},
      {"unknown group name", R"("buyCoinGroupIDs": ["Simple"])", R"("buyCoinGroupIDs": ["Simpel"])",
       "test.json: buyCoinGroupIDs[0]: \"Simpel\" is not a group"},
      {"burst of one bullet", R"("bulletPerShot": 3)", R"("bulletPerShot": 1)",
       "test.json: weaponGroups[1].weaponDataCollection[0].bulletPerShot: a BURST weapon fires at least 2 bullets "
       "per shot"},
      {"outfit as a weapon", R"("id": "WEAPON_ENEMY")", R"("id": "OUTFIT_BASE_1")",
       "test.json: weaponGroups[2].weaponDataCollection[0].id: must be a weapon item"},
      {"price in an item", R"("priceItem": "GEM")", R"("priceItem": "DAY")",
       "test.json: weaponGroups[0].weaponDataCollection[1].priceItem: must be COIN, GEM or None"},
  };
  for (const ShapeFault& c : cases) {
    std::string text = kCatalogue;
    const std::size_t at = text.find(c.from);
    // If an edit to kCatalogue removes the searched text, the row stops here rather than calling
    // replace with npos, which would throw.
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, std::string(c.from).size(), c.to);
    std::vector<std::string> faults;
    test::ParseAsset<GunDataManager>(text, faults);
    ASSERT_FALSE(faults.empty()) << c.what;
    // Only the first fault is compared because one edit can break several rules. Once group p is
    // renamed to Super, its record C and two of the group lists still say Power.
    EXPECT_EQ(faults.front(), c.fault) << c.what;
  }
}

}  // namespace
}  // namespace game
