/*
 * Runs the content checker over the shipped folder and over copies that each have one file
 * spoiled, then tests promises about weapons and missions that a merely readable file could break.
 * The table-driven test makes a new copy for each row, changes a file under ConfigData and looks
 * for one exact fault line built from path, field and message. Other faults may appear beside it
 * as long as they name a file of that copy. The last two tests go through the game's own managers
 * instead, with the shipped folder chosen by the fixture.
 */
#include "config/content_check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "config/config_data_manager.hpp"
#include "config/daily_quest_manager.hpp"
#include "support/lines.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "tests/src/config/config_fixture.hpp"

namespace game {
namespace {

using nlohmann::json;

using testing_support::Joined;

TEST(ConfigContentCheck, ShippedContentPasses) {
  const ContentCheck::Result result = ContentCheck::Run(SLOWSHOT_TEST_CONTENT_DIR);
  EXPECT_TRUE(result.ok()) << Joined(result.faults);
  EXPECT_NE(result.summary.find(": ok"), std::string::npos) << result.summary;
  // A count from the gift table shows that the content was really read, which an "ok" alone would
  // not.
  EXPECT_NE(result.summary.find("7 gift days"), std::string::npos) << result.summary;
}

TEST(ConfigContentCheck, ExtraChecksAddTheirFaults) {
  // An extra check gets the content folder and the list to append its faults to. The shipped
  // content adds none of its own, so the total must be exactly this one, and the summary must
  // count it.
  const ContentCheck::Extra extra[] = {[](const std::filesystem::path& dir, std::vector<std::string>& faults) {
    faults.push_back((dir / "levels/x.json").string() + ": paths: empty");
  }};
  const ContentCheck::Result result = ContentCheck::Run(SLOWSHOT_TEST_CONTENT_DIR, extra);
  ASSERT_EQ(result.faults.size(), 1u);
  EXPECT_NE(result.summary.find("1 faults"), std::string::npos);
}

// A copy of the shipped content with one file changed.
struct Breakage {
  const char* what;
  const char* file;                   // under ConfigData/
  std::function<void(json&)> change;  // null: the file is removed or replaced by `text`
  // Raw text rather than an edit of parsed JSON, because cases such as a trailing comma or 1e400
  // could not be produced by changing a json value and dumping it.
  const char* text;
  const char* fault;  // the line expected after "<copy>/ConfigData/<file>: "
};

// Returns a reference into `list`, so a caller can edit the entry in place or work out its
// position. Search by a key that the entries have: on a non-const object `entry[key]` inserts a
// null member when the key is absent. Without a match the test is marked failed but goes on with
// the first entry.
json& Find(json& list, const char* key, const char* value) {
  for (json& entry : list)
    if (entry[key] == value) return entry;
  ADD_FAILURE() << "no entry with " << key << " = " << value;
  return list[0];
}

// Each row pairs one change with the line it must cause. The expected text holds the index of the
// entry after the change, so reordering the shipped files can require new indexes here.
TEST(ConfigContentCheck, BrokenCopyNamesFileAndField) {
  const Breakage cases[] = {
      {"a gift day missing", "DailyGiftDataManager.json", [](json& j) { j["dailyGiftDataCollection"].erase(6); },
       nullptr, "dailyGiftDataCollection: holds 6 days; the calendar has 7"},
      {"a list names a missing group", "OutfitConfig.json",
       [](json& j) {
         // The name appended next becomes the second entry of spinGemIDs, hence the index 1 in the
         // expected fault.
         j["outfitGroups"].erase(2);
         j["spinGemIDs"].push_back("Base");
       },
       nullptr, "spinGemIDs[1]: group Base is not in outfitGroups"},
      {"an outfit without icon", "SpriteManager.json",
       [](json& j) {
         json& rows = j["itemSprites"];
         // A json array stores its elements side by side, so the distance between the found row
         // and the first one is its index, which turns the reference from Find into the iterator
         // that erase needs.
         rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(&Find(rows, "ID", "OUTFIT_ULTIMATE_GHOST") - &rows[0]));
       },
       nullptr, "itemSprites: no icon for OUTFIT_ULTIMATE_GHOST (an outfit)"},
      {"a weapon listed twice", "WeaponConfig.json",
       [](json& j) { j["weaponGroups"][0]["weaponDataCollection"][1]["id"] = "WEAPON_SINGLE_STEEL_BOW"; }, nullptr,
       "weaponGroups[0].weaponDataCollection[1].id: WEAPON_SINGLE_STEEL_BOW is listed twice (also at "
       "weaponGroups[0].weaponDataCollection[0])"},
      {"a weapon in no group", "WeaponConfig.json",
       [](json& j) { j["weaponGroups"][4]["weaponDataCollection"].erase(1); }, nullptr,
       "weaponGroups: WEAPON_ULTIMATE_2 is in no group"},
      {"an enemy weapon offered to the player", "WeaponConfig.json",
       [](json& j) {
         // Moved, not copied: listed twice it would be that fault, and the catalogue not checked further.
         json& enemies = j["weaponGroups"][6]["weaponDataCollection"];
         enemies.erase(enemies.begin() +
                       static_cast<std::ptrdiff_t>(&Find(enemies, "id", "WEAPON_ENEMY_LIGHTNING") - &enemies[0]));
         // Overwriting the id also takes the weapon that stood here out of its group, so the
         // checker may report more than the expected line.
         j["weaponGroups"][1]["weaponDataCollection"][0]["id"] = "WEAPON_ENEMY_LIGHTNING";
       },
       nullptr,
       "weaponGroups[1].weaponDataCollection[0].id: WEAPON_ENEMY_LIGHTNING is an enemy's weapon in a hero's group"},
      {"a misspelt weapon field", "WeaponConfig.json",
       [](json& j) {
         json& gun = j["weaponGroups"][0]["weaponDataCollection"][0];
         // Copied before the erase, so that the value survives under the wrong name. The gun then
         // has an unknown field and lacks a known one; only the line for the unknown one is looked
         // for.
         gun["damge"] = gun["damage"];
         gun.erase("damage");
       },
       nullptr, "weaponGroups[0].weaponDataCollection[0].damge: unknown field"},
      {"an unreachable all-missions target", "DailyQuestDataManager.json",
       [](json& j) { Find(j["dailyQuestDatas"], "type", "Complete_All_Missions")["targetCount"] = 4; }, nullptr,
       "dailyQuestDatas[0].targetCount: Complete_All_Missions can count at most 3 completed missions a day"},
      {"a mission nothing counts", "DailyQuestDataManager.json",
       [](json& j) { j["dailyQuestDatas"][1]["type"] = "Fire_Pistols_Bullets"; }, nullptr,
       "dailyQuestDatas[1].type: nothing in the game counts Fire_Pistols_Bullets"},
      {"a feature without row", "FeatureUnlockConfig.json",
       [](json& j) {
         json& rows = j["featureUnlocks"];
         rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(&Find(rows, "featureID", "Base") - &rows[0]));
       },
       nullptr, "featureUnlocks: no row for Base"},
      {"the worn bow not owned at start", "ProfileAssistant.json",
       [](json& j) {
         // Only the inventory changes. The weapon a new profile wears stays the same, and the
         // fault is the disagreement between the two.
         json& rows = j["firstStartInventory"];
         rows.erase(rows.begin() +
                    static_cast<std::ptrdiff_t>(&Find(rows, "type", "WEAPON_SINGLE_STEEL_BOW") - &rows[0]));
       },
       nullptr, "firstStartInventory: a new profile wears WEAPON_SINGLE_STEEL_BOW but does not start owning it"},
      {"a colour slot nobody fills", "SpriteManager.json",
       [](json& j) {
         // Replaces the whole shape list of the coin by a single circle that is painted from a
         // slot without a colour in the palette.
         Find(j["itemSprites"], "ID", "COIN")["sprite"]["shapes"] =
             json::array({{{"type", "circle"}, {"at", {50, 50}}, {"r", 5}, {"color", "$glow"}}});
       },
       nullptr, "itemSprites[0].sprite.palette: no colour for slot \"$glow\" (used by shape 5)"},
      {"a syntax error", "GameConfig.json", nullptr, "{\n  \"ShowShopEndGameLevels\": 5,\n}",
       "line 3, column 1: not valid JSON"},
      {"a missing file", "OutfitConfig.json", nullptr, nullptr, "file is missing or unreadable"},
      {"a number beyond the double range", "GameConfig.json", nullptr, "{\"ShowShopEndGameLevels\": 1e400}",
       "ShowShopEndGameLevels: 1e400 is beyond the double range"},
  };
  for (const Breakage& c : cases) {
    // A new copy for each case keeps the damage of one row from showing up in the faults of the
    // next.
    engine::test::TempDir copy;
    const std::filesystem::path dir = copy.Path() / "content";
    std::filesystem::copy(SLOWSHOT_TEST_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = dir / "ConfigData" / c.file;
    // The three ways to spoil a file: edit its parsed JSON, replace it with raw text, or, with
    // neither given, remove it.
    if (c.change) {
      std::ifstream in(file);
      json j = json::parse(in);
      c.change(j);
      // Write is given a path below the temporary folder, so the full path is cut down to, for
      // example, content/ConfigData/GameConfig.json.
      copy.Write(std::filesystem::relative(file, copy.Path()), j.dump(2));
    } else if (c.text != nullptr) {
      copy.Write(std::filesystem::relative(file, copy.Path()), c.text);
    } else {
      std::filesystem::remove(file);
    }
    const ContentCheck::Result result = ContentCheck::Run(dir);
    EXPECT_FALSE(result.ok()) << c.what;
    const std::string expected = file.string() + ": " + c.fault;
    bool found = false;
    // The whole line must be equal, not just contain the text, but its place among the other
    // faults does not matter.
    for (const std::string& line : result.faults) found = found || line == expected;
    EXPECT_TRUE(found) << c.what << "\nexpected: " << expected << "\ngot:\n" << Joined(result.faults);
    // Every fault names a file of the copy.
    for (const std::string& line : result.faults)
      EXPECT_EQ(line.rfind(dir.string() + "/ConfigData/", 0), 0u) << c.what << ": " << line;
  }
}

// What the shipped content promises the game, beyond being readable.
class ConfigShippedContent : public test::ConfigFixture {};

TEST_F(ConfigShippedContent, EarlyBowsAreSingleShotAndLaterGroupsBringBurstAndAutomatic) {
  using Group = WeaponGroup::WeaponGroupID;
  const GunDataManager& weapons = ConfigDataManager::Instance()->WeaponDataManager();
  // Stops here if a group was added or dropped, since the checks below name the groups they
  // expect.
  ASSERT_EQ(weapons.weaponGroups.size(), 8u);
  std::set<EGunType> later;
  for (const WeaponGroup& group : weapons.weaponGroups) {
    for (const GunData& gun : group.weaponDataCollection) {
      if (group.groupID == Group::Simple) {
        EXPECT_EQ(gun.typeBullet, EGunType::SINGLE) << gun.name;
      }
      // The bullet types of these four groups are pooled: burst and automatic must turn up
      // somewhere among them, not in each group.
      if (group.groupID == Group::Power || group.groupID == Group::Legendary || group.groupID == Group::Super ||
          group.groupID == Group::Ultimate)
        later.insert(gun.typeBullet);
    }
  }
  EXPECT_TRUE(later.contains(EGunType::BURST));
  EXPECT_TRUE(later.contains(EGunType::AUTOMATIC));
  // The first bow the player holds is free and the cheapest of the coin offer.
  const GunData* first = weapons.Find(User{}.weapon);
  // Fatal, because the next line reads through the pointer.
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->price, 0);
}

TEST_F(ConfigShippedContent, MissionsCoverEveryCountedTypeWithTargetsADayCanReach) {
  using Type = DailyQuestData::DailyQuestType;
  DailyQuestManager& missions = *DailyQuestManager::Instance();
  const auto& rows = missions.dailyQuestDataManager().dailyQuestDatas;
  EXPECT_GE(rows.size(), 12u);
  std::set<Type> types;
  for (const DailyQuestData& row : rows) types.insert(row.type);
  // Walks the enum by number, which relies on its values running from 0 without gaps up to
  // DailyQuestTypeCount. A type added before that end therefore needs a row in the shipped table
  // or an exception below.
  for (int t = 0; t < static_cast<int>(Type::DailyQuestTypeCount); ++t) {
    const auto type = static_cast<Type>(t);
    if (type == Type::Fire_Pistols_Bullets) continue;  // nothing in the game counts it
    EXPECT_TRUE(types.contains(type)) << DailyQuestData::TypeName(type);
  }
  // A day of play: about twenty levels of a dozen enemies; a boss every few levels.
  const std::map<Type, std::int32_t> dayOfPlay = {
      {Type::Kill_Enemies, 240},   {Type::Complete_Levels, 20}, {Type::Kill_Bosses, 3},
      {Type::Rescue_Hostages, 20}, {Type::Explode_Barels, 15},  {Type::Kill_Fly_Enemies, 40},
      {Type::Score_Headshots, 60}, {Type::Fire_Bullets, 500},   {Type::Complete_All_Missions, 3}};
  // The figures above are upper limits: a Kill_Enemies row asking for 240 passes and one asking
  // for 241 fails. Types without a figure are not limited here.
  for (const DailyQuestData& row : rows) {
    if (const auto limit = dayOfPlay.find(row.type); limit != dayOfPlay.end()) {
      EXPECT_LE(row.targetCount, limit->second) << row.name();
    }
  }
}

}  // namespace
}  // namespace game
