#include "core/shipped_content.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/content_registry.hpp"
#include "core/scene_look.hpp"
#include "fx/fx_templates.hpp"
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
    return ShippedContent::CheckAndLoad(dir, loaded_);
  }

  engine::test::TempDir copy_;
  std::filesystem::path dir_;
  ContentRegistry loaded_;
};

// A damaged value in one content file, and the one fault line it must give.
struct Damage {
  const char* name;
  const char* file;  // under the content folder
  std::function<void(json&)> change;
  const char* fault;  // what follows "<copy>/<file>: "
};

class ShippedContentDamage : public ShippedContentCopy, public ::testing::WithParamInterface<Damage> {};

TEST_P(ShippedContentDamage, IsRefusedWithOneLineNamingFileAndField) {
  const Damage& d = GetParam();
  Change(d.file, d.change);
  const ContentCheck::Result result = Check(dir_);
  const std::string expected = (dir_ / d.file).string() + ": " + d.fault;
  EXPECT_EQ(result.faults, std::vector<std::string>{expected}) << Joined(result.faults);
}

json& Boss(json& level) { return level["boss"]; }
json& FirstEnemy(json& level) { return level["enemies"][0]; }

INSTANTIATE_TEST_SUITE_P(
    Levels, ShippedContentDamage,
    ::testing::Values(
        Damage{"BossHealthAsText", "levels/level_5.json", [](json& j) { Boss(j)["health"] = "30"; },
               "boss.health: must be a whole number"},
        Damage{"BossFlipAsNumber", "levels/level_5.json", [](json& j) { Boss(j)["flip"] = 1; },
               "boss.flip: must be true or false"},
        Damage{"BossDelayFireAsText", "levels/level_5.json", [](json& j) { Boss(j)["delayFire"] = "2"; },
               "boss.delayFire: must be a whole number"},
        Damage{"BossRigAsNumber", "levels/level_5.json", [](json& j) { Boss(j)["rig"] = 5; },
               "boss.rig: must be a non-empty string"},
        Damage{"BossWeaponsNotAList", "levels/level_5.json", [](json& j) { Boss(j)["weapons"] = "WEAPON_BOSS_1_1"; },
               "boss.weapons: must be an array"},
        Damage{"EnemyFlipAsNumber", "levels/level_1.json", [](json& j) { FirstEnemy(j)["flip"] = 1; },
               "enemies[0].flip: must be true or false"},
        Damage{"EnemyDelayFireAsText", "levels/level_1.json", [](json& j) { FirstEnemy(j)["delayFire"] = "2"; },
               "enemies[0].delayFire: must be a whole number"},
        Damage{"HostageFlipAsText", "levels/level_2.json", [](json& j) { j["hostages"][0]["flip"] = "yes"; },
               "hostages[0].flip: must be true or false"},
        Damage{"TrapChainAsText", "levels/level_4.json", [](json& j) { j["spikeTraps"][0]["chain"] = "long"; },
               "spikeTraps[0].chain: must be a number"},
        Damage{"BarrelEnemyIndexAsText", "levels/level_3.json", [](json& j) { j["barrels"][0]["enemies"] = {"0"}; },
               "barrels[0].enemies[0]: must be a whole number"},
        Damage{"EnemyFarAway", "levels/level_1.json",
               [](json& j) {
                 FirstEnemy(j)["at"] = {1e308, 0.0};
               },
               "enemies[0].at: x and y must be between -10000 and 10000, not [1e+308, 0.0]"},
        Damage{"BossFarBelow", "levels/level_5.json",
               [](json& j) {
                 Boss(j)["at"] = {0.0, -1e308};
               },
               "boss.at: x and y must be between -10000 and 10000, not [0.0, -1e+308]"},
        Damage{"GroundFarAway", "levels/level_1.json",
               [](json& j) {
                 j["ground"][0][0] = {-1e308, 0.0};
               },
               "ground[0][0]: x and y must be between -10000 and 10000, not [-1e+308, 0.0]"},
        Damage{"PathPointFarAway", "levels/level_1.json",
               [](json& j) {
                 j["paths"][0][1] = {1e9, 0.0};
               },
               "paths[0][1]: x and y must be between -10000 and 10000, not [1000000000.0, 0.0]"},
        Damage{"UnknownEnemyKind", "levels/level_1.json", [](json& j) { FirstEnemy(j)["kind"] = "Nope"; },
               "enemies[0].kind: \"Nope\" is not an enemy kind (Dung, Bay, DuDay)"},
        Damage{"UnknownBossKind", "levels/level_5.json", [](json& j) { Boss(j)["kind"] = "Nope"; },
               "boss.kind: \"Nope\" is not a boss kind (Normal, ThangDung)"},
        Damage{"ChapterNameAsNumber", "levels/chapters.json", [](json& j) { j["chapters"][0]["name"] = 1; },
               "chapters[0].name: must be a non-empty string"},
        Damage{"ChapterNull", "levels/chapters.json", [](json& j) { j["chapters"] = {nullptr}; },
               "chapters[0]: must be an object"},
        Damage{"BossRigMissing", "levels/level_5.json", [](json& j) { Boss(j)["rig"] = "skeletons/nope_rig.json"; },
               "boss.rig: no rig table \"skeletons/nope_rig.json\" in the content folder"},
        Damage{"ChapterLevelNotAName", "levels/chapters.json", [](json& j) { j["chapters"][0]["maps"][2] = true; },
               "chapters[0].maps[2]: must be a non-empty string"},
        Damage{"ChapterLevelMissing", "levels/chapters.json", [](json& j) { j["chapters"][0]["maps"][0] = "Nope"; },
               "chapters[0].maps[0]: no level file \"Nope\" in levels/"},
        Damage{"ChapterWithoutLevels", "levels/chapters.json", [](json& j) { j["chapters"][0]["maps"] = json::array(); },
               "chapters[0].maps: a chapter needs at least one level"},
        Damage{"ChapterLookWithoutRim", "levels/chapters.json",
               [](json& j) {
                 j["chapters"][0]["look"] = {{"skyTop", "#0F2A3F"}, {"skyBottom", "#3C7A6B"}, {"ground", "#0B1214"},
                                             {"hills", json::array()}};
               },
               "chapters[0].look.rim: missing"},
        Damage{"ChapterLookUnknownField", "levels/chapters.json",
               [](json& j) {
                 j["chapters"][0]["look"] = {{"skyTop", "#0F2A3F"}, {"skyBottom", "#3C7A6B"}, {"ground", "#0B1214"},
                                             {"rim", "#9AD1B8"}, {"hills", json::array()}, {"fog", "#FFFFFF"}};
               },
               "chapters[0].look.fog: unknown field"},
        // The shipped rig has no animation for JumpLv57.
        Damage{"NodeStateTheHeroCannotPlay", "levels/level_1.json", [](json& j) { j["nodes"][0]["state"] = "JumpLv57"; },
               "nodes[0].state: the hero has no animation for JumpLv57 in skeletons/hero_rig.json"},
        Damage{"RigSkeletonMissing", "skeletons/enemy_bay_rig.json", [](json& j) { j["skeleton"] = "Nope"; },
               "skeleton: no skeleton file \"Nope\" beside the table"}),
    [](const auto& c) { return std::string(c.param.name); });

// A fault in a file other checks read too is said once: the checks that depend on the file wait
// until it reads cleanly (a broken layer table used to fault every bullet's layer, a broken icon
// table every item without an icon, a faulty bullet template every weapon that fires it).
INSTANTIATE_TEST_SUITE_P(
    OneLineEach, ShippedContentDamage,
    ::testing::Values(Damage{"LayerTableNotAnObject", "physics.json", [](json& j) { j = nullptr; },
                             "(top level): expected an object with \"layers\" and \"collide\""},
                      Damage{"LayerWithoutRow", "physics.json", [](json& j) { j["collide"].erase("Node_Map"); },
                             "collide: no entry for layer \"Node_Map\""},
                      Damage{"IconTableNotAnObject", "ConfigData/SpriteManager.json",
                             [](json& j) { j = json::array(); }, "(top level): must be an object"},
                      Damage{"IconTemplateShapeWithoutType", "ConfigData/SpriteManager.json",
                             [](json& j) { j["iconTemplates"][5]["shapes"][0].erase("type"); },
                             "iconTemplates[5].shapes[0].type: missing"},
                      Damage{"BulletWithoutLook", "weapons/bullets.json",
                             [](json& j) { j["bullets"][0].erase("look"); }, "bullets[0].look: missing"},
                      Damage{"EffectWithBadLifetime", "fx/effects.json",
                             [](json& j) { j["particles"][0]["systems"][0]["lifetime"][0] = true; },
                             "particles[0].systems[0].lifetime: an array is not a point [x, y]"},
                      Damage{"HeroWeaponPartNotAName", "skeletons/hero_rig.json",
                             [](json& j) { j["weapons"][0]["attackments"][0]["attackment"] = 5; },
                             "weapons[0].attackments[0].attackment: must be a string"}),
    [](const auto& c) { return std::string(c.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Audio, ShippedContentDamage,
    ::testing::Values(Damage{"SoundLayerOfUnknownKind", "audio/sounds.json",
                             [](json& j) { j["sounds"][1]["layers"][0]["kind"] = "flute"; },
                             "sounds[1].layers[0].kind: \"flute\" is not a layer kind (pluck, noise, sweep, bell, blip)"},
                      Damage{"MusicOfNegativeTempo", "audio/music.json", [](json& j) { j["music"][0]["tempo"] = -84; },
                             "music[0].tempo: must be between 30 and 300, not -84"},
                      Damage{"MusicNoteUnknown", "audio/music.json",
                             [](json& j) { j["music"][1]["voices"][0]["pattern"] = "G1 . . . H1 . G1 ."; },
                             "music[1].voices[0].pattern: \"H1\" (step 5) is not a note (A4, F#3, Bb2), a chord of up "
                             "to 4 (C4+E4+G4), a rest (.) or a hold (-)"},
                      Damage{"MusicNamedLikeASound", "audio/music.json",
                             [](json& j) { j["music"][2]["name"] = "explosion"; },
                             "music[2].name: \"explosion\" is already the name of a sound effect"}),
    [](const auto& c) { return std::string(c.param.name); });

// What the check read is what the game plays with: the registry it fills holds the folder's own
// values, not a second reading of the shipped files.
TEST_F(ShippedContentCopy, TheCheckFillsTheRegistryWithWhatItRead) {
  Change(SceneLook::kFile, [](json& j) { j["splash"]["title"] = "COPY"; });
  Change(FxTemplates::kFile, [](json& j) { j["texts"][0]["text"] = "COPIED!"; });
  const ContentCheck::Result result = Check(dir_);
  ASSERT_TRUE(result.ok()) << Joined(result.faults);
  EXPECT_EQ(loaded_.sceneLook.title, "COPY");
  ASSERT_FALSE(loaded_.effects.texts.empty());
  EXPECT_EQ(loaded_.effects.texts[0].text, "COPIED!");
  for (std::string_view name : FxTemplates::kParticleNames) EXPECT_NE(loaded_.effects.FindParticle(name), nullptr);
  EXPECT_NE(loaded_.bullets.Find("arrow"), nullptr);
  std::ifstream in(dir_ / "levels/chapters.json");
  const json chapters = json::parse(in);
  std::size_t maps = 0;
  for (const json& chapter : chapters["chapters"]) maps += chapter["maps"].size();
  EXPECT_EQ(loaded_.levelCount(), static_cast<int>(maps));
  ASSERT_TRUE(loaded_.heroRig.has_value());
  EXPECT_NE(loaded_.heroRig->skeletonData, nullptr);
  for (const char* rig : ActorRig::kShippedFiles) EXPECT_NE(loaded_.Rig(rig), nullptr) << rig;
}

// A boss rig a level names of its own is loaded with the level, so the boss is built from it.
TEST_F(ShippedContentCopy, ABossRigALevelNamesIsInTheRegistry) {
  std::filesystem::copy_file(dir_ / "skeletons/boss_brute_rig.json", dir_ / "skeletons/boss_own_rig.json");
  Change("levels/level_5.json", [](json& j) { Boss(j)["rig"] = "skeletons/boss_own_rig.json"; });
  const ContentCheck::Result result = Check(dir_);
  ASSERT_TRUE(result.ok()) << Joined(result.faults);
  EXPECT_NE(loaded_.Rig("skeletons/boss_own_rig.json"), nullptr);
}

// A rig among the bodies' shipped tables that a level also names is read once: its fault is one
// line, not one from the tables and another from the level.
TEST_F(ShippedContentCopy, ADamagedShippedRigALevelNamesGivesOneLine) {
  Change("levels/level_5.json", [](json& j) { Boss(j)["rig"] = "skeletons/boss_brute_rig.json"; });
  Change("skeletons/boss_brute_rig.json", [](json& j) { j["skeleton"] = "Nope"; });
  const ContentCheck::Result result = Check(dir_);
  const std::string expected =
      (dir_ / "skeletons/boss_brute_rig.json").string() + ": skeleton: no skeleton file \"Nope\" beside the table";
  EXPECT_EQ(result.faults, std::vector<std::string>{expected}) << Joined(result.faults);
}

// A chapter's own look colours its levels; a chapter without one takes the main scene's.
TEST_F(ShippedContentCopy, AChaptersLookColoursItsLevelsOnly) {
  // Levels 1 to 3 in a chapter drawn in the main scene's look, every later one in a second
  // chapter with a look of its own, however the shipped file splits them.
  Change("levels/chapters.json", [](json& j) {
    json first = j["chapters"][0];
    first.erase("look");
    first["maps"] = json::array();
    json second = first;
    second["name"] = "Night Forest";
    second["look"] = {{"skyTop", "#0F2A3F"}, {"skyBottom", "#3C7A6B"}, {"ground", "#0B1214"}, {"rim", "#9AD1B8"},
                      {"foliage", "#1E4A3C"}, {"hills", json::array({{{"color", "#24524A"}, {"height", 2.5}, {"speed", 0.4}}})}};
    for (const json& chapter : j["chapters"])
      for (const json& map : chapter["maps"]) (first["maps"].size() < 3 ? first : second)["maps"].push_back(map);
    j["chapters"] = json::array({first, second});
  });
  const ContentCheck::Result result = Check(dir_);
  ASSERT_TRUE(result.ok()) << Joined(result.faults);
  const WorldLook& forest = loaded_.WorldOf(4);
  EXPECT_EQ(forest.skyTop, engine::Color::FromHex(0x0F2A3F));
  EXPECT_EQ(forest.foliage, engine::Color::FromHex(0x1E4A3C));
  ASSERT_EQ(forest.hills.size(), 1u);
  EXPECT_FLOAT_EQ(forest.hills[0].height, 2.5f);
  EXPECT_EQ(&loaded_.WorldOf(5), &forest);
  EXPECT_EQ(&loaded_.WorldOf(2), &loaded_.sceneLook.world);
  EXPECT_EQ(&loaded_.WorldOf(99), &loaded_.sceneLook.world);
}

// A part with faults is not taken: the registry keeps what it held (the game refuses to start).
TEST_F(ShippedContentCopy, ALookWithAFaultLeavesTheRegistrysLookAsItWas) {
  loaded_.sceneLook.title = "BEFORE";
  Change(SceneLook::kFile, [](json& j) { j["splash"]["title"] = 7; });
  EXPECT_FALSE(Check(dir_).ok());
  EXPECT_EQ(loaded_.sceneLook.title, "BEFORE");
}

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
