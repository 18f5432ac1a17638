#include "core/shipped_content.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/content_directory.hpp"
#include "support/lines.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace game {
namespace {

using nlohmann::json;

using testing_support::Joined;

// A copy of the shipped content the game is pointed at; the shipped folder is put back after.
class ShippedContentCopy : public ::testing::Test {
 protected:
  ShippedContentCopy() : dir_(copy_.Path() / "content") {
    std::filesystem::copy(SLOWSHOT_TEST_CONTENT_DIR, dir_, std::filesystem::copy_options::recursive);
  }
  ~ShippedContentCopy() override {
    std::string ignored;
    engine::ContentDirectory::Set(SLOWSHOT_TEST_CONTENT_DIR, ignored);
  }

  // Rewrites `file` of the copy with `change` applied to its JSON.
  void Change(const std::string& file, const std::function<void(json&)>& change) {
    std::ifstream in(dir_ / file);
    json j = json::parse(in);
    change(j);
    copy_.Write(std::filesystem::path("content") / file, j.dump(2));
  }
  // The check the game runs at start and check-content prints, on the copy.
  ContentCheck::Result Check(const std::filesystem::path& dir) {
    std::string error;
    EXPECT_TRUE(engine::ContentDirectory::Set(dir, error)) << error;
    return ShippedContent::CheckAndLoad(dir);
  }

  engine::test::TempDir copy_;
  std::filesystem::path dir_;
};

// A damaged value in a level or the chapter list, and the one fault line it must give.
struct Damage {
  const char* name;
  const char* file;  // under levels/
  std::function<void(json&)> change;
  const char* fault;  // what follows "<copy>/levels/<file>: "
};

class ShippedContentDamage : public ShippedContentCopy, public ::testing::WithParamInterface<Damage> {};

TEST_P(ShippedContentDamage, IsRefusedWithOneLineNamingFileAndField) {
  const Damage& d = GetParam();
  Change(std::string("levels/") + d.file, d.change);
  const ContentCheck::Result result = Check(dir_);
  const std::string expected = (dir_ / "levels" / d.file).string() + ": " + d.fault;
  EXPECT_EQ(result.faults, std::vector<std::string>{expected}) << Joined(result.faults);
}

json& Boss(json& level) { return level["boss"]; }
json& FirstEnemy(json& level) { return level["enemies"][0]; }

INSTANTIATE_TEST_SUITE_P(
    Levels, ShippedContentDamage,
    ::testing::Values(Damage{"BossHealthAsText", "level_5.json", [](json& j) { Boss(j)["health"] = "30"; },
                             "boss.health: must be a whole number"},
                      Damage{"BossFlipAsNumber", "level_5.json", [](json& j) { Boss(j)["flip"] = 1; },
                             "boss.flip: must be true or false"},
                      Damage{"BossDelayFireAsText", "level_5.json", [](json& j) { Boss(j)["delayFire"] = "2"; },
                             "boss.delayFire: must be a whole number"},
                      Damage{"BossRigAsNumber", "level_5.json", [](json& j) { Boss(j)["rig"] = 5; },
                             "boss.rig: must be a non-empty string"},
                      Damage{"BossWeaponsNotAList", "level_5.json",
                             [](json& j) { Boss(j)["weapons"] = "WEAPON_BOSS_1_1"; }, "boss.weapons: must be an array"},
                      Damage{"EnemyFlipAsNumber", "level_1.json", [](json& j) { FirstEnemy(j)["flip"] = 1; },
                             "enemies[0].flip: must be true or false"},
                      Damage{"EnemyDelayFireAsText", "level_1.json", [](json& j) { FirstEnemy(j)["delayFire"] = "2"; },
                             "enemies[0].delayFire: must be a whole number"},
                      Damage{"HostageFlipAsText", "level_2.json", [](json& j) { j["hostages"][0]["flip"] = "yes"; },
                             "hostages[0].flip: must be true or false"},
                      Damage{"TrapChainAsText", "level_4.json", [](json& j) { j["spikeTraps"][0]["chain"] = "long"; },
                             "spikeTraps[0].chain: must be a number"},
                      Damage{"BarrelEnemyIndexAsText", "level_3.json",
                             [](json& j) { j["barrels"][0]["enemies"] = {"0"}; },
                             "barrels[0].enemies[0]: must be a whole number"},
                      Damage{"EnemyFarAway", "level_1.json",
                             [](json& j) {
                               FirstEnemy(j)["at"] = {1e308, 0.0};
                             },
                             "enemies[0].at: x and y must be between -10000 and 10000, not [1e+308, 0.0]"},
                      Damage{"BossFarBelow", "level_5.json",
                             [](json& j) {
                               Boss(j)["at"] = {0.0, -1e308};
                             },
                             "boss.at: x and y must be between -10000 and 10000, not [0.0, -1e+308]"},
                      Damage{"GroundFarAway", "level_1.json",
                             [](json& j) {
                               j["ground"][0][0] = {-1e308, 0.0};
                             },
                             "ground[0][0]: x and y must be between -10000 and 10000, not [-1e+308, 0.0]"},
                      Damage{"PathPointFarAway", "level_1.json",
                             [](json& j) {
                               j["paths"][0][1] = {1e9, 0.0};
                             },
                             "paths[0][1]: x and y must be between -10000 and 10000, not [1000000000.0, 0.0]"},
                      Damage{"UnknownEnemyKind", "level_1.json", [](json& j) { FirstEnemy(j)["kind"] = "Nope"; },
                             "enemies[0].kind: \"Nope\" is not an enemy kind (Dung, Bay, DuDay)"},
                      Damage{"UnknownBossKind", "level_5.json", [](json& j) { Boss(j)["kind"] = "Nope"; },
                             "boss.kind: \"Nope\" is not a boss kind (Normal, ThangDung)"},
                      Damage{"ChapterNameAsNumber", "chapters.json", [](json& j) { j["chapters"][0]["name"] = 1; },
                             "chapters[0].name: must be a non-empty string"},
                      Damage{"ChapterNull", "chapters.json", [](json& j) { j["chapters"] = {nullptr}; },
                             "chapters[0]: must be an object"}),
    [](const auto& c) { return std::string(c.param.name); });

// A content folder given relative to where the game runs is read from there, once (it used to be
// joined to itself: content/content/ConfigData/...).
TEST_F(ShippedContentCopy, RelativeFolderIsNotJoinedTwice) {
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(copy_.Path());
  const ContentCheck::Result result = Check("content");
  std::filesystem::current_path(started);
  EXPECT_TRUE(result.ok()) << Joined(result.faults);
}

}  // namespace
}  // namespace game
