/*
 * Checks the boss's lightning strike from two sides: what it does to the hero and how its bolts
 * are laid out. Tests of the first kind fire through a gun, run the clock and read what StruckHero
 * noted; the others take a strike straight from the templates and inspect its bolts as soon as
 * Init returns. The hero and the floor are made in the constructor, before either path starts,
 * since one receives the hit and the other is where the bolts end.
 */
#include "weapons/bullet_lightning_boss.hpp"

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "tests/src/weapons/weapons_fixture.hpp"
#include "weapons/single_gun.hpp"

namespace weapons_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// A hero that notes the game time of every hit and where he stood.
class StruckHero : public game::Player {
 public:
  std::vector<double> hitAt;
  std::vector<int> damage;
  void Contact(game::ContactParams& params) override {
    hitAt.push_back(engine::Time::time());
    // hitAt grows on every contact but damage only on an attack, so the two lists match by index
    // only while all contacts are attacks.
    if (auto* attack = dynamic_cast<game::AttackParams*>(&params)) damage.push_back(attack->damge);
  }
};

class WeaponsLightning : public WeaponsFixture {
 protected:
  WeaponsLightning() {
    hero = engine::GameObject::Create("Hero")->AddComponent<StruckHero>();
    level->player = hero;
    engine::GameObject* floor = engine::GameObject::Create("floor");
    // The box is 1 high and centred at y -3, so its top lies at -3 + 0.5 = -2.5, the endY expected
    // of bolts that meet the ground.
    floor->transform().SetPosition({0, -3, 0});
    floor->AddComponent<engine::BoxCollider2D>(Vector2{40, 1});
    ground = floor;
  }

  // A strike from the pool, changed by `setUp` before it is sent from (0, 5).
  game::BulletLightningBoss* Strike(int damage, const std::function<void(game::BulletLightningBoss&)>& setUp = {}) {
    auto* bolt = dynamic_cast<game::BulletLightningBoss*>(
        content.registry.bullets.Find("lightning")->New(*game::PoolManager::Instance()));
    // Changes have to be made before Init, which lays out the bolts from boltCount and duration.
    if (setUp) setUp(*bolt);
    bolt->Init({0, 5, 0}, {0, 0, 0}, damage, 0.0f, {});
    return bolt;
  }

  StruckHero* hero = nullptr;
  engine::GameObject* ground = nullptr;
};

TEST_F(WeaponsLightning, ADecoyDrawsButNeverStrikes) {
  game::BaseGun* gun = Gun<game::SingleGun>("lightning", 1, 0.0f);
  // Gun() sets damage 1, so it is overwritten before the bullet is made; damage 0 is what makes
  // the strike a decoy.
  gun->gunData.damage = 0;
  auto* bolt = dynamic_cast<game::BulletLightningBoss*>(gun->CreateBullet({0, 5, 0}, {}));
  ASSERT_NE(bolt, nullptr);
  ASSERT_TRUE(bolt->lightningBoltRenderer);
  EXPECT_EQ(bolt->lightningBoltRenderer->activeBoltCount(), 3u);
  Steps(120);
  EXPECT_TRUE(hero->hitAt.empty());
}

// The strike lands once, half the strike's duration after it was thrown, on the hero wherever he
// went meanwhile.
TEST_F(WeaponsLightning, AStrikeHitsTheHeroOnceAtHalfItsDuration) {
  game::BaseGun* gun = Gun<game::SingleGun>("lightning", 1, 0.0f);
  const double thrown = engine::Time::time();
  gun->CreateBullet({0, 5, 0}, {});
  Steps(6);
  hero->transform().SetPosition({30, 10, 0});
  Steps(120);
  ASSERT_EQ(hero->hitAt.size(), 1u);
  EXPECT_EQ(hero->damage[0], 1);
  // Half of the template's 0.6 s is 0.3 s; the upper bound allows 1/60 s more, because the hit can
  // only land on a step.
  EXPECT_GE(hero->hitAt[0] - thrown, 0.3 - 1e-4);
  EXPECT_LE(hero->hitAt[0] - thrown, 0.3 + 1.0 / 60.0 + 1e-4);
}

// How the bolts are laid out: their number, lifetimes, delays, and where they end.
TEST_F(WeaponsLightning, TheBoltsOfAStrike) {
  struct Case {
    const char* name;
    int boltCount;
    float duration;
    bool groundThere;
    float t;  // expected duration / boltCount, at least 1/30
    float endY;
  };
  // The duration is capped at 1 s, the template's coolDown, and then shared out: 3.0 becomes 1.0
  // and 1.0 / 2 = 0.5, while 0.03 / 3 = 0.01 is raised to 1/30. With no bolts, t and endY are not
  // read.
  const Case cases[] = {
      {"none", 0, 0.6f, true, 0.6f, -2.5f},
      {"one", 1, 0.6f, true, 0.6f, -2.5f},
      {"three", 3, 0.6f, true, 0.2f, -2.5f},
      {"longer than the bullet lives", 2, 3.0f, true, 0.5f, -2.5f},
      {"very short", 3, 0.03f, true, 1.0f / 30.0f, -2.5f},
      {"no ground below", 3, 0.6f, false, 0.2f, -20.0f},
  };
  for (const Case& c : cases) {
    ground->SetActive(c.groundThere);
    game::BulletLightningBoss* bolt = Strike(1, [&c](game::BulletLightningBoss& b) {
      b.boltCount = c.boltCount;
      b.duration = c.duration;
    });
    EXPECT_FLOAT_EQ(bolt->duration, std::min(c.duration, 1.0f)) << c.name;
    const auto& bolts = bolt->bolts();
    ASSERT_EQ(bolts.size(), static_cast<std::size_t>(c.boltCount)) << c.name;
    EXPECT_EQ(bolt->lightningBoltRenderer->activeBoltCount(), bolts.size()) << c.name;
    float delay = 0.1f;
    for (std::size_t i = 0; i < bolts.size(); ++i) {
      const engine::LightningBoltParameters& p = bolts[i];
      // Bolts are counted down from boltCount; the one counted as 2 lives exactly t.
      const int counted = c.boltCount - static_cast<int>(i);
      // Three bolts count 3, 2, 1, so the middle one is exact; a single bolt counts as 1 and is
      // random.
      if (counted == 2) {
        EXPECT_FLOAT_EQ(p.lifeTime, c.t) << c.name << " bolt " << i;
      } else {
        EXPECT_GE(p.lifeTime, 0.8f * c.t - 1e-6f) << c.name << " bolt " << i;
        EXPECT_LT(p.lifeTime, 1.2f * c.t) << c.name << " bolt " << i;
        EXPECT_NE(p.lifeTime, c.t) << c.name << " bolt " << i << ": randomised";
      }
      if (i == 0) {
        EXPECT_FLOAT_EQ(p.delay, 0.1f) << c.name;
      } else {
        // Each delay builds on the one before, so the gap is tested and not the delay itself: for
        // t = 0.2 it lies between 0.08 and 0.24.
        EXPECT_GE(p.delay - delay, 0.4f * c.t - 1e-5f) << c.name << " bolt " << i;
        EXPECT_LT(p.delay - delay, 1.2f * c.t + 1e-5f) << c.name << " bolt " << i;
      }
      delay = p.delay;
      EXPECT_EQ(p.start, (Vector2{0, 5})) << c.name;
      EXPECT_NEAR(p.end.x, 0.0f, 1e-4f) << c.name;
      EXPECT_NEAR(p.end.y, c.endY, 1e-4f) << c.name;
      EXPECT_EQ(p.generations, 4) << c.name;
      EXPECT_FLOAT_EQ(p.chaosFactor, 0.2f) << c.name;
      EXPECT_FLOAT_EQ(p.forkChaosFactor, 0.2f) << c.name;
      EXPECT_EQ(p.random, bolts[0].random) << c.name << ": one source for the strike";
    }
    bolt->OnHide();
    Step();
  }
}

// The strike's bolt shapes come from the game's seeded random source: the same seed, the same
// strike.
TEST_F(WeaponsLightning, TheSameSeedMakesTheSameStrike) {
  std::vector<float> lifetimes[2];
  for (auto& run : lifetimes) {
    // Seeding inside the loop puts both runs at the same starting state; seeded once, the second
    // run would carry on from where the first stopped.
    engine::Random::InitState(42);
    game::BulletLightningBoss* bolt = Strike(1);
    for (const auto& p : bolt->bolts()) run.push_back(p.lifeTime);
    bolt->OnHide();
  }
  EXPECT_EQ(lifetimes[0], lifetimes[1]);
}

}  // namespace
}  // namespace weapons_test
