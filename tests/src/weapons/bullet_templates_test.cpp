/*
 * Tests the way from the bullets file to a built bullet in three stages. Shipped templates are
 * loaded and built into real objects, whose colliders, masks and child objects are then inspected.
 * A small sound set held in code is broken one field at a time, to see that
 * BulletTemplates::FromJson reports exactly that fault and drops only the template concerned.
 * Last, a copy of the whole content folder is damaged and run through ContentCheck, which also
 * finds faults between files, such as a weapon naming a template that is not there.
 */
#include "weapons/bullet_templates.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "config/config_data_manager.hpp"
#include "config/content_check.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/shape_renderer.hpp"
#include "support/lines.hpp"
#include "tests/engine/platform/temp_dir.hpp"
#include "tests/src/weapons/weapons_fixture.hpp"

namespace weapons_test {
namespace {

using nlohmann::json;
using Kind = game::BulletTemplate::Kind;

using testing_support::Joined;

class WeaponsBulletTemplates : public WeaponsFixture {};

TEST_F(WeaponsBulletTemplates, TheShippedFileHoldsEveryShotTheWeaponsFire) {
  content.LoadBullets();  // fails on any fault of the file or of a weapon's bullet
  // LoadBullets has replaced the fixture's test templates in the registry, so this reference reads
  // the shipped ones.
  const game::BulletTemplates& shipped = content.registry.bullets;
  struct Expected {
    const char* name;
    Kind kind;
  };
  const Expected expected[] = {{"arrow", Kind::BulletPlayer},      {"slug", Kind::BulletPlayer},
                               {"enemy_arrow", Kind::BulletEnemy}, {"boss_arrow", Kind::BulletEnemy},
                               {"boss_orb", Kind::BulletEnemy},    {"lightning", Kind::BulletLightningBoss}};
  for (const Expected& e : expected) {
    const game::BulletTemplates::Entry* entry = shipped.Find(e.name);
    ASSERT_NE(entry, nullptr) << e.name;
    EXPECT_EQ(entry->data->kind, e.kind) << e.name;
  }
  // The count closes the list: a template added to the shipped file but not to the table above
  // fails here.
  EXPECT_EQ(shipped.entries().size(), std::size(expected));
}

// What a template builds: a kinematic trigger reaching back from the tip, on its layer, with the
// look-ahead origins as children; the hero's arrow with its trail and stuck arrow, the strike
// with a bolt drawer beside it.
TEST_F(WeaponsBulletTemplates, ATemplateBuildsItsBullet) {
  content.LoadBullets();
  const game::BulletTemplates& shipped = content.registry.bullets;
  auto* arrow = dynamic_cast<game::BulletPlayer*>(shipped.Find("arrow")->New(*game::PoolManager::Instance()));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->gameObject().layer(), engine::LayerMask::NameToLayer("Bullet_Player"));
  const auto* box = arrow->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  // The object's origin is the tip, and the box is centred half its length behind it: a trigger
  // 1.3 long would have the offset -0.65 and cover y from -1.3 to 0.
  EXPECT_FLOAT_EQ(box->offset().y, -box->size().y * 0.5f);
  const auto* body = arrow->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic());
  ASSERT_EQ(arrow->tfLocalRays.size(), 2u);
  EXPECT_FLOAT_EQ(arrow->tfLocalRays[0]->transform().localPosition().x, -0.05f);
  EXPECT_EQ(arrow->tfLocalRays[0]->transform().parent(), &arrow->transform());
  EXPECT_TRUE(arrow->checkTarget);
  EXPECT_TRUE(arrow->maskTarget.Contains(engine::LayerMask::NameToLayer("Enemy")));
  EXPECT_TRUE(arrow->maskIris.Contains(engine::LayerMask::NameToLayer("Iris")));
  ASSERT_NE(arrow->GetComponent<engine::ShapeRenderer>(), nullptr);
  EXPECT_FALSE(arrow->GetComponent<engine::ShapeRenderer>()->mesh().empty());
  EXPECT_TRUE(arrow->trail);
  ASSERT_TRUE(arrow->objClone);
  // objClone is a function that makes the stuck arrow under the parent it is given; null asks for
  // one with no parent.
  engine::GameObject* stuck = arrow->objClone(nullptr);
  ASSERT_NE(stuck, nullptr);
  EXPECT_NE(stuck->GetComponent<engine::ShapeRenderer>(), nullptr);

  auto* strike =
      dynamic_cast<game::BulletLightningBoss*>(shipped.Find("lightning")->New(*game::PoolManager::Instance()));
  ASSERT_NE(strike, nullptr);
  EXPECT_EQ(strike->GetComponent<engine::ShapeRenderer>(), nullptr) << "the strike's body is not drawn";
  ASSERT_TRUE(strike->lightningBoltRenderer);
  EXPECT_NE(&strike->lightningBoltRenderer->gameObject(), &strike->gameObject());
  EXPECT_EQ(strike->lightningBoltRenderer->transform().parent(), strike->transform().parent());
  // Compared with the loaded data and not with a fixed number, so the shipped bolt count can be
  // tuned without touching this test.
  EXPECT_EQ(strike->boltCount, shipped.Find("lightning")->data->lightning->boltCount);
}

// A hero's arrow and a lightning strike that read without fault; each case breaks the set.
json SoundSet() {
  // Parsed anew on each call, so a case can change its copy without affecting the next. Both
  // entries have id 1, which is allowed because their classes differ, and the strike's duration of
  // 0.5 stays within its coolDown of 1.
  return json::parse(R"({"bullets": [
    {"name": "arrow", "class": "BulletPlayer", "id": 1, "coolDown": 1, "checkTarget": true, "rayDistance": 20,
     "rays": [[0, 0]], "layer": "Bullet_Player", "maskIris": ["Iris"], "maskTarget": ["Enemy"],
     "trigger": [0.1, 1.3], "look": {"size": 1, "sortingLayer": 2, "sortingOrder": 1, "shapes": []}},
    {"name": "strike", "class": "BulletLightningBoss", "id": 1, "coolDown": 1, "checkTarget": false,
     "rayDistance": 0, "rays": [], "layer": "Bullet_Enemy", "maskIris": [], "maskTarget": ["Default"],
     "trigger": [0.1, 0.1], "look": {"size": 1, "sortingLayer": 2, "sortingOrder": 1, "shapes": []},
     "lightning": {"boltCount": 2, "generation": 3, "duration": 0.5, "delay": 0, "chaosFactor": 0.1,
                   "trunkWidth": 0.05, "intensity": 1, "glowIntensity": 0.2, "glowWidthMultiplier": 3,
                   "forkedness": 0.2, "fadePercent": 0.1, "growthMultiplier": 0, "endWidthMultiplier": 0.5,
                   "sortingLayer": 3}}
  ]})");
}

TEST_F(WeaponsBulletTemplates, FaultsNameTheFieldAndLeaveTheTemplateOut) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    const char* fault;  // after "test.json: "
    // Null when the name itself is doubled: the earlier template keeps that name, so looking it up
    // would still succeed.
    const char* leftOut;
  };
  const Case cases[] = {
      {"an unknown class", [](json& j) { j["bullets"][0]["class"] = "BulletBoss"; },
       "bullets[0].class: \"BulletBoss\" is not a bullet class", "arrow"},
      {"an unknown mask layer", [](json& j) { j["bullets"][0]["maskTarget"].push_back("Enemies"); },
       "bullets[0].maskTarget[1]: \"Enemies\" is not a physics layer", "arrow"},
      {"an unknown layer", [](json& j) { j["bullets"][1]["layer"] = "Bullets"; },
       "bullets[1].layer: \"Bullets\" is not a physics layer", "strike"},
      {"a look-ahead without rays", [](json& j) { j["bullets"][0]["rays"] = json::array(); },
       "bullets[0].rays: a look-ahead (checkTarget) needs at least one ray origin", "arrow"},
      {"a look-ahead of no length", [](json& j) { j["bullets"][0]["rayDistance"] = 0; },
       "bullets[0].rayDistance: a look-ahead (checkTarget) needs rays longer than 0", "arrow"},
      {"a flag that is not one", [](json& j) { j["bullets"][0]["checkTarget"] = 1; },
       "bullets[0].checkTarget: must be true or false", "arrow"},
      {"a flat trigger",
       [](json& j) {
         // Two numbers in braces become a JSON array, here a width of 0.1 and a length of 0.
         j["bullets"][0]["trigger"] = {0.1, 0};
       },
       "bullets[0].trigger: width and length must be above 0", "arrow"},
      {"a misspelt field", [](json& j) { j["bullets"][0]["colldown"] = 1; }, "bullets[0].colldown: unknown field",
       "arrow"},
      {"a trail on a strike", [](json& j) { j["bullets"][1]["trail"] = json::object(); },
       "bullets[1].trail: only a BulletPlayer has one", "strike"},
      {"a strike without bolts", [](json& j) { j["bullets"][1].erase("lightning"); },
       "bullets[1].lightning: missing: a BulletLightningBoss needs its bolt settings", "strike"},
      {"a strike longer than its bullet", [](json& j) { j["bullets"][1]["lightning"]["duration"] = 2; },
       "bullets[1].lightning.duration: is longer than the bullet's coolDown; the strike would be cut to it", "strike"},
      {"a name twice",
       [](json& j) {
         j["bullets"][1]["name"] = "arrow";
         j["bullets"][1]["id"] = 9;
       },
       "bullets[1].name: \"arrow\" is used by an earlier template", nullptr},
      {"class and id twice",
       [](json& j) {
         json copy = j["bullets"][0];
         // The copy gets a name of its own, so only class and id collide; being added last, it is
         // entry 2 and the one that is left out.
         copy["name"] = "arrow2";
         j["bullets"].push_back(copy);
       },
       "bullets[2].id: 1 is the id of \"arrow\" of the same class; the pool would mix their bullets", "arrow2"},
  };
  {
    // The unchanged set has to read without faults first, or the single fault expected of each
    // case below could not be put down to its change.
    std::vector<std::string> faults;
    engine::JsonReader reader(faults);
    const auto set = game::BulletTemplates::FromJson(*reader.Parse(SoundSet().dump(), "test.json"),
                                                     engine::PhysicsLayers::Current());
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    EXPECT_EQ(set.entries().size(), 2u) << "the same id in two classes is allowed";
  }
  for (const Case& c : cases) {
    json j = SoundSet();
    c.change(j);
    std::vector<std::string> faults;
    engine::JsonReader reader(faults);
    const auto set =
        game::BulletTemplates::FromJson(*reader.Parse(j.dump(), "test.json"), engine::PhysicsLayers::Current());
    // The whole list is compared, so a second fault caused by the same change would fail the case
    // too.
    EXPECT_EQ(faults, std::vector<std::string>{std::string("test.json: ") + c.fault}) << c.what;
    if (c.leftOut != nullptr) {
      EXPECT_EQ(set.Find(c.leftOut), nullptr) << c.what;
    }
    // The size is that of the changed document: 2 - 1 = 1 where the set still has two entries, and
    // 3 - 1 = 2 where a third was added.
    EXPECT_EQ(set.entries().size(), j["bullets"].size() - 1) << c.what << ": the sound templates stay";
  }
}

// `check-content` refuses a bullets file that lets a weapon down, naming where the fix goes.
TEST_F(WeaponsBulletTemplates, TheContentCheckRefusesABrokenCopy) {
  struct Case {
    const char* what;
    const char* file;                   // relative to the content folder
    std::function<void(json&)> change;  // null: the file is removed
    // Can differ from the changed file: a template removed or shortened in bullets.json is
    // reported against the weapon that uses it.
    const char* where;                  // the file named in the fault
    const char* fault;
  };
  const Case cases[] = {
      {"a weapon naming no template", "ConfigData/WeaponConfig.json",
       [](json& j) { j["weaponGroups"][0]["weaponDataCollection"][0]["bullet"] = "arow"; },
       "ConfigData/WeaponConfig.json",
       "weaponGroups[0].weaponDataCollection[0].bullet: \"arow\" is not a template of weapons/bullets.json"},
      {"a template gone", "weapons/bullets.json", [](json& j) { j["bullets"].erase(5); },
       "ConfigData/WeaponConfig.json",
       "weaponGroups[6].weaponDataCollection[1].bullet: \"lightning\" is not a template of weapons/bullets.json"},
      {"a trigger too short for the weapon's speed", "weapons/bullets.json",
       [](json& j) {
         // At speed 22 the arrow covers 0.733 between two overlap tests, which is 1/30 s of
         // flight; a trigger of 0.5 would leave gaps of 0.233 on its path.
         j["bullets"][0]["trigger"] = {0.12, 0.5};
       },
       "ConfigData/WeaponConfig.json",
       "weaponGroups[0].weaponDataCollection[0].bullet: \"arrow\" has a trigger 0.500000 long, but at speed "
       "22.000000 it moves 0.733333 between two overlap tests and could pass a thin shape"},
      {"a broken template", "weapons/bullets.json", [](json& j) { j["bullets"][2]["maskTarget"] = "Player"; },
       "weapons/bullets.json", "bullets[2].maskTarget: must be an array"},
      {"no file", "weapons/bullets.json", nullptr, "weapons/bullets.json", "file is missing or unreadable"},
  };
  for (const Case& c : cases) {
    engine::test::TempDir copy;
    const std::filesystem::path dir = copy.Path() / "content";
    // Each case damages a complete copy of its own, so the shipped content is untouched and no
    // fault carries over. The copy must be recursive because the files to change sit in
    // subfolders.
    std::filesystem::copy(SLOWSHOT_TEST_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = dir / c.file;
    // An empty std::function tests false, which is how the case with a null change gets to the
    // removal.
    if (c.change) {
      std::ifstream in(file);
      json j = json::parse(in);
      c.change(j);
      copy.Write(std::filesystem::relative(file, copy.Path()), j.dump(2));
    } else {
      std::filesystem::remove(file);
    }
    const game::ContentCheck::Result result = game::ContentCheck::Run(dir);
    EXPECT_FALSE(result.ok()) << c.what;
    const std::string expected = (dir / c.where).string() + ": " + c.fault;
    // One matching line is enough, because a single change may bring further faults with it, for
    // instance for a weapon whose template was left out.
    bool found = false;
    for (const std::string& line : result.faults) found = found || line == expected;
    EXPECT_TRUE(found) << c.what << "\nexpected: " << expected << "\ngot:\n" << Joined(result.faults);
  }
}

}  // namespace
}  // namespace weapons_test
