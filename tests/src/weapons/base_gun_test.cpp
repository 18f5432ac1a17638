/*
 * Tests how guns are built, how they spend their magazine and how their bullets are timed, pooled
 * and counted. The factory picks a gun class from the catalogue record, and Init then fills the
 * gun's data and capacity from it. Fire takes one unit from the magazine and updates the HUD
 * counter, while CreateBullet makes a bullet without touching the magazine. Bursts go on over
 * later frames, so those tests step the engine and watch the bullets in flight.
 */
#include "weapons/base_gun.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_data_manager.hpp"
#include "engine/core/time.hpp"
#include "tests/src/weapons/weapons_fixture.hpp"
#include "weapons/automatic_gun.hpp"
#include "weapons/burst_gun.hpp"
#include "weapons/gun_factory.hpp"
#include "weapons/single_gun.hpp"
#include "weapons/steel_bow_gun.hpp"

namespace weapons_test {
namespace {

using engine::Vector3;
using game::BaseGun;

class WeaponsGun : public WeaponsFixture {};

TEST_F(WeaponsGun, FactoryGivesEveryCatalogueWeaponTheClassOfItsFireMode) {
  const game::GunDataManager& catalogue = game::ConfigDataManager::Instance()->WeaponDataManager();
  int weapons = 0;
  for (const game::WeaponGroup& group : catalogue.weaponGroups) {
    for (const game::GunData& record : group.weaponDataCollection) {
      ++weapons;
      const std::string name(game::ItemIDName(record.id));
      engine::GameObject* holder = engine::GameObject::Create("holder");
      BaseGun* gun = game::GunFactory::AddGun(*holder, record.id);
      ASSERT_NE(gun, nullptr) << name;
      // The steel bow is matched by id before the fire mode is looked at, since it has a class of
      // its own. A mode that is neither SINGLE nor BURST falls to AutomaticGun.
      const std::type_info& expected = record.id == game::ItemID::WEAPON_SINGLE_STEEL_BOW ? typeid(game::SteelBowGun)
                                       : record.typeBullet == game::EGunType::SINGLE      ? typeid(game::SingleGun)
                                       : record.typeBullet == game::EGunType::BURST       ? typeid(game::BurstGun)
                                                                                          : typeid(game::AutomaticGun);
      EXPECT_EQ(typeid(*gun), expected) << name;
      EXPECT_EQ(gun->gunId, record.id) << name;
      // A nonsense capacity set beforehand shows that Init overwrites it with the record's
      // maximum.
      gun->SetCapacity(-5);
      gun->Init();
      EXPECT_EQ(gun->Name(), record.name) << name;
      EXPECT_EQ(gun->Type(), record.typeBullet) << name;
      EXPECT_EQ(gun->gunData.bullet, record.bullet) << name;
      EXPECT_EQ(gun->Capacity(), record.maxCapacity) << name;
    }
  }
  // Keeps the loop from passing on an empty or barely loaded catalogue.
  EXPECT_GT(weapons, 30);
  engine::GameObject* holder = engine::GameObject::Create("holder");
  // A coin is an item but not a weapon, so the factory returns null and must not leave a gun
  // component on the holder.
  EXPECT_EQ(game::GunFactory::AddGun(*holder, game::ItemID::COIN), nullptr);
  EXPECT_EQ(holder->GetComponent<BaseGun>(), nullptr);
}

TEST_F(WeaponsGun, AWeaponTheCatalogueLacksFiresNothing) {
  // Built by hand because the factory refuses this id. Init must turn the 3 units set here into 0,
  // after which Fire treats the gun as empty.
  auto* gun = engine::GameObject::Create("gun")->AddComponent<game::SingleGun>();
  gun->gunId = game::ItemID::COIN;
  gun->SetCapacity(3);
  gun->Init();
  EXPECT_EQ(gun->Capacity(), 0);
  counter->txt->SetText("untouched");
  gun->Fire({}, {});
  EXPECT_TRUE(InFlight().empty());
  EXPECT_EQ(counter->txt->text(), "untouched");
}

TEST_F(WeaponsGun, ReloadRefillsTheMagazine) {
  BaseGun* gun = Gun<game::SingleGun>("arrow", 3);
  gun->Fire({}, {});
  gun->Fire({}, {});
  EXPECT_EQ(gun->Capacity(), 1);
  gun->Reload();
  EXPECT_EQ(gun->Capacity(), 3);
}

// Each class with its last magazine unit: the order fires and shows 0; the next creates nothing
// and leaves the HUD alone.
TEST_F(WeaponsGun, TheLastUnitFiresAndAnEmptyMagazineDoesNothing) {
  struct Case {
    const char* name;
    std::function<BaseGun*()> make;
  };
  const Case cases[] = {
      {"single", [this] { return Gun<game::SingleGun>("arrow", 1); }},
      {"steel bow", [this] { return Gun<game::SteelBowGun>("arrow", 1); }},
      {"automatic", [this] { return Gun<game::AutomaticGun>("arrow", 1); }},
      {"burst of one", [this] { return Gun<game::BurstGun>("arrow", 1); }},
  };
  for (const Case& c : cases) {
    BaseGun* gun = c.make();
    // Arrows of earlier cases are still flying, so the count is relative. The cases step 3 frames
    // each, 12 in all, well under the 30 frames an arrow lives, so none expires and upsets the
    // count.
    const std::size_t before = InFlight().size();
    counter->txt->SetText("7");
    gun->Fire({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(InFlight().size(), before + 1) << c.name;
    EXPECT_EQ(gun->Capacity(), 0) << c.name;
    EXPECT_EQ(counter->txt->text(), "0") << c.name;
    EXPECT_EQ(counter->lastClip(), "Down") << c.name;

    counter->txt->SetText("untouched");
    gun->Fire({0, 0, 0}, {0, 0, 0});
    // Gives a delayed shot a few frames to appear, so that a late bullet from an empty gun is
    // noticed too.
    Steps(3);
    EXPECT_EQ(InFlight().size(), before + 1) << c.name;
    EXPECT_EQ(gun->Capacity(), 0) << c.name;
    EXPECT_EQ(counter->txt->text(), "untouched") << c.name;
  }
}

TEST_F(WeaponsGun, ABurstOfOneNeverWaits) {
  auto* gun = Gun<game::BurstGun>("arrow", 5, 30.0f, 1, 0.5f);
  gun->Fire({}, {});
  EXPECT_FALSE(gun->IsBursting());
  EXPECT_EQ(InFlight().size(), 1u);
  Steps(60);
  EXPECT_EQ(InFlight().size(), 0u) << "the arrow has expired and no second one came";
  EXPECT_EQ(gun->Capacity(), 4);
}

// Four bullets 0.1 s of game time apart, whatever the time scale; slow motion stretches the
// burst in real time by the same factor.
TEST_F(WeaponsGun, ABurstIsSpacedInGameTime) {
  struct Case {
    float timeScale;
  };
  std::vector<double> realSpans;
  for (const Case c : {Case{1.0f}, Case{0.2f}}) {
    engine::Time::SetTimeScale(c.timeScale);
    Step();
    // Two units, speed 0, four bullets per burst and 0.1 s between them. At speed 0 the bullets
    // stay where they were created, so their starting point can still be checked after the burst.
    auto* gun = Gun<game::BurstGun>("arrow", 2, 0.0f, 4, 0.1f);
    // The arrow lives 0.5 s; make it outlive the burst whatever the scale.
    const Vector3 pos{1, 2, 0};
    const Vector3 euler{0, 0, 30};
    const double gameStart = engine::Time::time();
    const double realStart = engine::Time::unscaledTime();
    gun->Fire(pos, euler);
    EXPECT_EQ(gun->Capacity(), 1) << "a burst costs one unit";
    // The first bullet leaves inside Fire itself, so its time is entered as 0 and the loop only
    // looks for the other three.
    std::vector<double> gameAt{0.0};
    double realEnd = realStart;
    std::size_t seen = InFlight().size();
    ASSERT_EQ(seen, 1u);
    std::vector<game::BaseBullet*> bullets = InFlight();
    // At scale 0.2 the burst needs about 1.5 s, or 90 frames; the limit of 400 only ends the test
    // if a burst never finishes.
    for (int frame = 0; frame < 400 && gun->IsBursting(); ++frame) {
      Step();
      const std::vector<game::BaseBullet*> now = InFlight();
      if (now.size() > seen) {
        gameAt.push_back(engine::Time::time() - gameStart);
        realEnd = engine::Time::unscaledTime();
        // Relies on InFlight listing the newest bullet last and on none expiring meanwhile: the
        // burst takes 0.3 s of game time and an arrow lives 0.5 s.
        bullets.push_back(now.back());
        seen = now.size();
      }
    }
    ASSERT_EQ(gameAt.size(), 4u) << "scale " << c.timeScale;
    const double frameGame = c.timeScale / 60.0;
    for (std::size_t i = 0; i < gameAt.size(); ++i) {
      EXPECT_GE(gameAt[i], 0.1 * static_cast<double>(i) - 1e-4) << "scale " << c.timeScale << " bullet " << i;
      // A bullet may come up to one frame late, as it can only leave on a frame. At scale 0.2 the
      // third is due at 0.2 s and may come until about 0.2033 s.
      EXPECT_LE(gameAt[i], 0.1 * static_cast<double>(i) + frameGame + 1e-4)
          << "scale " << c.timeScale << " bullet " << i;
    }
    realSpans.push_back(realEnd - realStart);
    // All leave from where the order was given; the first on the given angle, the others turned
    // by at most 3 degrees.
    ASSERT_EQ(bullets.size(), 4u);
    EXPECT_FLOAT_EQ(bullets[0]->transform().rotation(), 30.0f);
    bool turned = false;
    for (game::BaseBullet* b : bullets) {
      EXPECT_NEAR(b->transform().position().x, 1.0f, 1e-5f);
      EXPECT_NEAR(b->transform().position().y, 2.0f, 1e-5f);
      EXPECT_NEAR(b->transform().rotation(), 30.0f, 3.0f + 1e-4f);
      // One visibly turned bullet is enough, since a single spread angle may happen to be close to
      // zero.
      turned = turned || std::fabs(b->transform().rotation() - 30.0f) > 1e-4f;
    }
    EXPECT_TRUE(turned) << "the later bullets are spread";
    // Waits one second of game time at either scale: 60 frames at 1 and 300 at 0.2. That outlasts
    // the arrows, so the next round starts with nothing in flight, as its check for exactly one
    // bullet requires.
    Steps(static_cast<int>(60.0f / c.timeScale));
  }
  ASSERT_EQ(realSpans.size(), 2u);
  // Three gaps of 0.1 s make 0.3 s of real time at normal speed, and 0.3 / 0.2 = 1.5 s in slow
  // motion.
  EXPECT_NEAR(realSpans[0], 0.3, 1.0 / 60.0 + 1e-4);
  EXPECT_NEAR(realSpans[1], 1.5, 1.0 / 60.0 + 1e-4);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(WeaponsGun, GunsWhoseTemplatesShareClassAndIdShareBullets) {
  BaseGun* bow = Gun<game::SingleGun>("arrow", 5);
  BaseGun* repeater = Gun<game::AutomaticGun>("arrow", 5);
  BaseGun* enemy = Gun<game::SingleGun>("bolt", 5);
  game::BaseBullet* first = bow->CreateBullet({}, {});
  ASSERT_NE(first, nullptr);
  // 40 frames are about 0.67 s, past the arrow's life of 0.5 s, so it is back in the pool before
  // the second gun asks for one.
  Steps(40);
  ASSERT_FALSE(first->isInit());
  game::BaseBullet* again = repeater->CreateBullet({}, {});
  EXPECT_EQ(again, first) << "the stored arrow is handed out again";
  game::BaseBullet* other = enemy->CreateBullet({}, {});
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first) << "the same id of another class is another bullet";
  EXPECT_EQ(typeid(*other), typeid(game::BulletEnemy));
}

TEST_F(WeaponsGun, EveryBulletOfEveryGunCountsForTheFireMission) {
  const int before = FiredCount();
  BaseGun* enemy = Gun<game::SingleGun>("bolt", 99);
  BaseGun* boss = Gun<game::BurstGun>("bolt", 99, 12.0f, 3, 0.05f);
  enemy->Fire({}, {});
  enemy->CreateBullet({}, {});  // enemies also fire without the magazine
  boss->Fire({}, {});
  // The burst's two later bullets come within 0.1 s, and 20 frames cover 0.33 s.
  Steps(20);
  // One from Fire, one from CreateBullet and three from the burst make 5.
  EXPECT_EQ(FiredCount(), before + 5);
  BaseGun* unknown = Gun<game::SingleGun>("no such template", 99);
  EXPECT_EQ(unknown->CreateBullet({}, {}), nullptr);
  EXPECT_EQ(FiredCount(), before + 5) << "no bullet, no count";
}

}  // namespace
}  // namespace weapons_test
