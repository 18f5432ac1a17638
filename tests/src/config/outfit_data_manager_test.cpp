/*
 * Tests the outfit catalogue and the progress bar that leads to free outfits. Wins add points to a
 * stored total, and taking a reward spends 100 of them and offers an unowned outfit from the
 * reward groups, Classic first. The offer does not grant the outfit, so ownership changes only
 * when a test sets a count or calls Grant. The fixture parses a catalogue of two groups and makes
 * a profile live, since ownership and the worn outfit are read from it.
 */
#include "config/outfit_data_manager.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/game_config.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/log_capture.hpp"
#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

using GroupID = OutfitGroup::OutfitGroupID;

constexpr const char* kCatalogue = R"({
  "levelRewardIDs": ["Classic", "Ultimate"],
  "spinGemIDs": ["Ultimate"],
  "outfitGroups": [
    {"name": "c", "groupID": "Classic", "outfitDataCollection": [
      {"name": "W", "groupID": "Classic", "id": "OUTFIT_CLASSIC_WARRIOR"},
      {"name": "J", "groupID": "Classic", "id": "OUTFIT_CLASSIC_JUSTICE_WARRIOR"}]},
    {"name": "u", "groupID": "Ultimate", "outfitDataCollection": [
      {"name": "G", "groupID": "Ultimate", "id": "OUTFIT_ULTIMATE_GHOST"},
      {"name": "H", "groupID": "Ultimate", "id": "OUTFIT_ULTIMATE_HALLOWEEN"}]}
  ]
})";

class ConfigOutfitDataManager : public test::ConfigFixture {
 protected:
  ConfigOutfitDataManager() {
    catalogue = test::ParseAsset<OutfitDataManager>(kCatalogue, faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    user = &LiveProfileAtLevel(1);
  }
  void OwnAll() {
    for (const OutfitGroup& g : catalogue.outfitGroups)
      for (const OutfitData& o : g.outfitDataCollection) user->SetItem(o.id, 1);
  }

  std::vector<std::string> faults;
  OutfitDataManager catalogue;
  CurrentUser* user = nullptr;
  // The built-in values apply: 10 points for a normal win and 20 for a boss win.
  const GameConfig defaults;
};

TEST_F(ConfigOutfitDataManager, ProgressStartsAtZeroAndGrowsByWinKind) {
  EXPECT_EQ(OutfitDataManager::NewOutfitProgress(), 0);
  // The return value is the total before the win, not after it: 0 on the first call, then 10 while
  // the stored total moves on to 30.
  EXPECT_EQ(OutfitDataManager::AddLevelProgress(false, defaults), 0);
  EXPECT_EQ(OutfitDataManager::NewOutfitProgress(), 10);
  EXPECT_EQ(OutfitDataManager::AddLevelProgress(true, defaults), 10);
  EXPECT_EQ(OutfitDataManager::NewOutfitProgress(), 30);
  // The total is already in the store under this key, with no separate save call.
  EXPECT_EQ(Store().GetInt("NewOutfitProgress"), 30);
}

TEST_F(ConfigOutfitDataManager, RewardTakesOneHundredAndCarriesTheRest) {
  struct Case {
    std::int32_t before;
    bool boss;
    bool offered;
    std::int32_t after;
  };
  // A take removes 100 at most once. In the last row 195 plus 20 makes 215, and 115 remains,
  // enough for another outfit but not paid out by the same call.
  const Case cases[] = {
      {95, false, true, 5},    // 105: the bar fills, 5 carry over
      {80, false, false, 90},  // not there yet
      {90, false, true, 0},    // exactly 100
      {195, true, true, 115},  // one outfit per win; the surplus waits for the next win
  };
  for (const Case& c : cases) {
    // Each row overwrites the total. No row grants the offered outfit, so there is still one to
    // offer in the next row.
    OutfitDataManager::SetNewOutfitProgress(c.before);
    EXPECT_EQ(OutfitDataManager::AddLevelProgress(c.boss, defaults), c.before);
    const OutfitData* offered = catalogue.TakeProgressReward();
    EXPECT_EQ(offered != nullptr, c.offered) << c.before;
    EXPECT_EQ(OutfitDataManager::NewOutfitProgress(), c.after) << c.before;
  }
}

TEST_F(ConfigOutfitDataManager, RewardPicksClassicInOrderThenAnyOtherAtRandom) {
  OutfitDataManager::SetNewOutfitProgress(100);
  ASSERT_NE(catalogue.TakeProgressReward(), nullptr);
  // The reward just taken is still next in line, because taking it only offers it. Whoever accepts
  // the offer must grant the outfit, or the same one comes up again.
  EXPECT_EQ(catalogue.NextRewardOutfit()->id, ItemID::OUTFIT_CLASSIC_WARRIOR);
  user->SetItem(ItemID::OUTFIT_CLASSIC_WARRIOR, 1);
  EXPECT_EQ(catalogue.NextRewardOutfit()->id, ItemID::OUTFIT_CLASSIC_JUSTICE_WARRIOR);
  user->SetItem(ItemID::OUTFIT_CLASSIC_JUSTICE_WARRIOR, 1);
  // With both Classic outfits owned, the choice moves to the other reward group and becomes
  // random. Forty fixed seeds must reach both Ultimate outfits and nothing else.
  std::set<ItemID> seen;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    seen.insert(catalogue.NextRewardOutfit()->id);
  }
  EXPECT_EQ(seen, (std::set<ItemID>{ItemID::OUTFIT_ULTIMATE_GHOST, ItemID::OUTFIT_ULTIMATE_HALLOWEEN}));
}

TEST_F(ConfigOutfitDataManager, WithEveryRewardOwnedTheBarHidesAndPointsKeepGrowing) {
  OwnAll();
  OutfitDataManager::SetNewOutfitProgress(95);
  engine::LogCapture capture;
  OutfitDataManager::AddLevelProgress(false, defaults);
  EXPECT_EQ(catalogue.NextRewardOutfit(), nullptr);
  EXPECT_EQ(catalogue.TakeProgressReward(), nullptr);
  // 95 plus 10 reaches 105, past the price of an outfit, but nothing is deducted when there is
  // none to give. The points stay for outfits the catalogue may gain later.
  EXPECT_EQ(OutfitDataManager::NewOutfitProgress(), 105);
  EXPECT_FALSE(catalogue.GetNotOwnedOutfits(catalogue.levelRewardIDs).has_value());
  EXPECT_TRUE(capture.Contains("Da co du het free outfit"));
}

TEST_F(ConfigOutfitDataManager, TwinQueries) {
  EXPECT_EQ(catalogue.GetOutfitType(ItemID::OUTFIT_ULTIMATE_HALLOWEEN), GroupID::Ultimate);
  // An item outside the catalogue falls back to Classic, the first group, so this result does not
  // prove membership.
  EXPECT_EQ(catalogue.GetOutfitType(ItemID::OUTFIT_BASE_2), GroupID::Classic);  // in no group
  const OutfitData& g = *catalogue.Find(ItemID::OUTFIT_ULTIMATE_GHOST);
  OutfitDataManager::Grant(g);
  // Grant also puts the outfit on, in addition to raising its count.
  EXPECT_EQ(user->outfit, ItemID::OUTFIT_ULTIMATE_GHOST);
  ASSERT_EQ(catalogue.GetOwnedOutfits(GroupID::Ultimate).size(), 1u);
  // The addresses match, so queries return pointers to the catalogue's own records. They must not
  // be used after the catalogue is gone.
  EXPECT_EQ(catalogue.GetOwnedOutfits(GroupID::Ultimate)[0], &g);
  const OutfitData* ignore[] = {catalogue.Find(ItemID::OUTFIT_CLASSIC_WARRIOR)};
  const OutfitData* pick = catalogue.GetRandomNotOwnedOutfits(catalogue.levelRewardIDs, ignore, GroupID::Classic);
  ASSERT_NE(pick, nullptr);
  // Neither Classic outfit is owned. With the warrior ignored, the preferred group still supplies
  // its next one in order, so no seed is needed.
  EXPECT_EQ(pick->id, ItemID::OUTFIT_CLASSIC_JUSTICE_WARRIOR);
  OutfitDataManager::Equip(*catalogue.Find(ItemID::OUTFIT_CLASSIC_WARRIOR));  // equip does not need ownership
  EXPECT_EQ(user->outfit, ItemID::OUTFIT_CLASSIC_WARRIOR);
  EXPECT_EQ(user->GetItem(ItemID::OUTFIT_CLASSIC_WARRIOR), 0);
}

}  // namespace
}  // namespace game
