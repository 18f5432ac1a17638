/*
 * Tests the game config asset: its end-game shop rule, its built-in defaults and the way its
 * parser reports bad fields. The shop rule and defaults are read from directly built objects. The
 * fault tests parse short JSON texts through the shared helper, which collects messages in a
 * caller's vector while the returned config keeps its defaults for rejected values.
 */
#include "config/game_config.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

struct ShopCase {
  int period;
  int level;
  bool boss;
  bool offered;
};

TEST(ConfigGameConfig, EndGameShopFollowsThePeriodFromLevelSix) {
  // A shop needs a level of at least 6, no boss map and level mod period equal to 1. Period 5
  // therefore offers 6, 11 and 16, while period 10 skips 6 because 6 mod 10 is 6. Periods 0 and -1
  // never offer it.
  const ShopCase cases[] = {
      {10, 11, false, true}, {10, 21, false, true},  {10, 31, false, true},
      {10, 1, false, false},  // below 6 although 1 mod 10 is 1
      {10, 11, true, false},  // never on a boss map
      {10, 6, false, false}, {10, 12, false, false}, {5, 6, false, true},
      {5, 11, false, true},  {5, 16, false, true},   {5, 7, false, false},
      {0, 11, false, false}, {-1, 11, false, false}, {-1, 6, false, false},
      {1, 7, false, false},  // every level mod 1 is 0
  };
  for (const ShopCase& c : cases) {
    GameConfig config;
    config.ShowShopEndGameLevels = c.period;
    EXPECT_EQ(config.IsShowEndGameShop(c.level, c.boss), c.offered)
        << "period " << c.period << " level " << c.level << (c.boss ? " boss" : "");
  }
}

TEST(ConfigGameConfig, NewAssetDefaults) {
  const GameConfig config;
  EXPECT_EQ(config.ShowShopEndGameLevels, 10);
  EXPECT_EQ(config.OutfitProgressFor(false), 10);
  EXPECT_EQ(config.OutfitProgressFor(true), 20);
  EXPECT_EQ(config.RebornCountPerLevel, 1);
}

struct FaultCase {
  const char* json;
  const char* fault;  // expected line; the value it names keeps the default
};

TEST(ConfigGameConfig, BadFieldsAreNamedAndKeepTheirDefault) {
  const FaultCase cases[] = {
      {R"({"ShowShopEndGameLevels": -2, "OutfitProgressPerLevel": 10, "OutfitProgressPerBossLevel": 20,
           "RebornCountPerLevel": 1})",
       "test.json: ShowShopEndGameLevels: must be between -1 and 2147483647, not -2"},
      {R"({"ShowShopEndGameLevels": 5, "OutfitProgressPerLevel": 12.5, "OutfitProgressPerBossLevel": 20,
           "RebornCountPerLevel": 1})",
       "test.json: OutfitProgressPerLevel: must be a whole number"},
      {R"({"ShowShopEndGameLevels": 5, "OutfitProgressPerLevel": 10, "RebornCountPerLevel": 1})",
       "test.json: OutfitProgressPerBossLevel: missing"},
      {R"({"ShowShopEndGameLevels": 5, "OutfitProgressPerLevel": 10, "OutfitProgressPerBossLevel": 20,
           "RebornCountPerLevel": 1, "RebornCountPerLevl": 2})",
       "test.json: RebornCountPerLevl: unknown field"},
      {R"({"ShowShopEndGameLevels": 5, "OutfitProgressPerLevel": 10, "OutfitProgressPerBossLevel": 20,
           "RebornCountPerLevel": 1, "StorePageUrl": 7})",
       "test.json: StorePageUrl: must be a non-empty string"},
  };
  for (const FaultCase& c : cases) {
    std::vector<std::string> faults;
    test::ParseAsset<GameConfig>(c.json, faults);
    // Exactly one fault is expected, so the sound fields in each row must pass without a message.
    // The rows that omit StorePageUrl also show that it is optional.
    ASSERT_EQ(faults.size(), 1u) << c.json;
    EXPECT_EQ(faults[0], c.fault);
  }
  // The first row asks for -2, so reading 10 afterwards shows the rejected value was not stored.
  std::vector<std::string> faults;
  const GameConfig kept = test::ParseAsset<GameConfig>(cases[0].json, faults);
  EXPECT_EQ(kept.ShowShopEndGameLevels, 10);
  EXPECT_EQ(kept.OutfitProgressPerLevel, 10);
}

}  // namespace
}  // namespace game
