/*
 * Checks that the config manager reads an asset's file at its first request, keeps the result, and
 * falls back to defaults with a logged error when a file or field cannot be used. The tests run on
 * a private copy of the shipped content, so they may rewrite or delete its files. Because loading
 * waits for the first accessor call, a test that wants the manager to see an edit must make it
 * before that call.
 */
#include "config/config_data_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/log_capture.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

class ConfigDataManagerTest : public test::ConfigFixture {
 protected:
  // A copy of the shipped content that a test may change under the game's feet.
  ConfigDataManagerTest() {
    // The base constructor has already run with the shipped folder, because `copy` does not exist
    // until the base is built. The content path can therefore only be moved to the copy here in
    // the body.
    std::filesystem::copy(ShippedContent(), copy.Path() / "content", std::filesystem::copy_options::recursive);
    UseContent(copy.Path() / "content");
  }
  engine::test::TempDir copy;
};

// The assets have unrelated types, so each getter hands back a plain address, which is enough to
// tell whether two calls gave the same object.
struct Accessor {
  const char* name;
  std::function<const void*(ConfigDataManager&)> get;
};

TEST_F(ConfigDataManagerTest, EachAccessorLoadsItsAssetOnceAndKeepsIt) {
  const Accessor accessors[] = {
      {"FeatureUnlockConfig", [](ConfigDataManager& m) -> const void* { return &m.FeatureUnlockConfig(); }},
      {"WeaponDataManager", [](ConfigDataManager& m) -> const void* { return &m.WeaponDataManager(); }},
      {"OutfitDataManager", [](ConfigDataManager& m) -> const void* { return &m.OutfitDataManager(); }},
      {"SpriteManager", [](ConfigDataManager& m) -> const void* { return &m.SpriteManager(); }},
      {"GameConfig", [](ConfigDataManager& m) -> const void* { return &m.GameConfig(); }},
      {"DailyGiftDataManager", [](ConfigDataManager& m) -> const void* { return &m.DailyGiftDataManager(); }},
  };
  ConfigDataManager& manager = *ConfigDataManager::Instance();
  // Counted from whatever was loaded before, so the test needs no particular starting number.
  int loads = manager.loadCount();
  for (const Accessor& a : accessors) {
    const void* first = a.get(manager);
    // Exactly one more load also shows that this accessor does not pull in another asset of the
    // list.
    EXPECT_EQ(manager.loadCount(), loads + 1) << a.name << " first call";
    EXPECT_EQ(a.get(manager), first) << a.name;
    EXPECT_EQ(manager.loadCount(), loads + 1) << a.name << " second call";
    loads = manager.loadCount();
  }
}

TEST_F(ConfigDataManagerTest, ChangesToTheFileAfterTheFirstLoadAreNotSeen) {
  const int shipped = ConfigDataManager::Instance()->GameConfig().ShowShopEndGameLevels;
  copy.Write("content/ConfigData/GameConfig.json",
             R"({"ShowShopEndGameLevels": 77, "OutfitProgressPerLevel": 1, "OutfitProgressPerBossLevel": 2,
                 "RebornCountPerLevel": 3})");
  EXPECT_EQ(ConfigDataManager::Instance()->GameConfig().ShowShopEndGameLevels, shipped);
  // Guards the check above: if the shipped value were 77 too, a reload would go unnoticed.
  EXPECT_NE(shipped, 77);
}

TEST_F(ConfigDataManagerTest, MissingFileIsLoggedAndServesDefaults) {
  std::filesystem::remove(copy.Path() / "content/ConfigData/GameConfig.json");
  // Must exist before the first GameConfig() call, since that call does the load and writes the
  // error.
  engine::LogCapture capture;
  const GameConfig& config = ConfigDataManager::Instance()->GameConfig();
  EXPECT_EQ(config.ShowShopEndGameLevels, 10);
  EXPECT_TRUE(capture.Contains(spdlog::level::err, "GameConfig.json: file is missing or unreadable"));
}

TEST_F(ConfigDataManagerTest, FaultyFieldIsLoggedWithFileAndField) {
  copy.Write("content/ConfigData/GameConfig.json",
             R"({"ShowShopEndGameLevels": "five", "OutfitProgressPerLevel": 1, "OutfitProgressPerBossLevel": 2,
                 "RebornCountPerLevel": 3})");
  engine::LogCapture capture;
  const GameConfig& config = ConfigDataManager::Instance()->GameConfig();
  // Only the faulty field falls back, to the same 10 as with no file at all; its neighbour keeps
  // the 3 given in the text.
  EXPECT_EQ(config.ShowShopEndGameLevels, 10);
  EXPECT_EQ(config.RebornCountPerLevel, 3);
  EXPECT_TRUE(capture.Contains(spdlog::level::err,
                               "ConfigData/GameConfig.json: ShowShopEndGameLevels: must be a whole number"));
}

}  // namespace
}  // namespace game
