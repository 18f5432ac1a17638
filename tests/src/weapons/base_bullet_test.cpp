#include "weapons/base_bullet.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "tests/src/weapons/weapons_fixture.hpp"
#include "weapons/single_gun.hpp"

namespace weapons_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// Euler angles whose up axis points along +x.
constexpr Vector3 kRight{0, 0, -90};

class WeaponsBullet : public WeaponsFixture {
 protected:
  game::BaseBullet* Shoot(Vector3 from, Vector3 euler, float speed, const char* bullet = "arrow") {
    return Gun<game::SingleGun>(bullet, 1, speed)->CreateBullet(from, euler);
  }
  static bool Stored(const game::BaseBullet* bullet) {
    for (const auto& entry : game::PoolManager::Instance()->pools)
      if (entry.object.Get() == bullet) return true;
    return false;
  }
};

// The arrow lives 0.5 s of game time: 2.5 s of real time in slow motion. It flies by game time
// too, and once hidden it is back in the pool and no longer driven.
TEST_F(WeaponsBullet, ItFliesAndExpiresByGameTime) {
  for (const float scale : {1.0f, 0.2f}) {
    engine::Time::SetTimeScale(scale);
    Step();
    const double gameStart = engine::Time::time();
    const double realStart = engine::Time::unscaledTime();
    game::BaseBullet* arrow = Shoot({0, 0, 0}, kRight, 10.0f);
    ASSERT_NE(arrow, nullptr);
    Step();
    EXPECT_TRUE(Drives(arrow)) << scale;
    const float x0 = arrow->transform().position().x;
    const double t0 = engine::Time::time();
    Steps(6);
    const double flown = engine::Time::time() - t0;
    EXPECT_NEAR(arrow->transform().position().x - x0, 10.0 * flown, 1e-3) << scale;
    EXPECT_NEAR(arrow->transform().position().y, 0.0f, 1e-4f) << scale;

    while (arrow->isInit() && engine::Time::unscaledTime() - realStart < 10.0) Step();
    const double game = engine::Time::time() - gameStart;
    const double real = engine::Time::unscaledTime() - realStart;
    const double frameGame = scale / 60.0;
    EXPECT_GE(game, 0.5 - 1e-4) << scale;
    EXPECT_LE(game, 0.5 + 2 * frameGame + 1e-4) << scale;
    EXPECT_NEAR(real, 0.5 / scale, 2.0 / 60.0 + 1e-4) << scale;
    EXPECT_FALSE(arrow->gameObject().activeSelf()) << scale;
    EXPECT_TRUE(Stored(arrow)) << scale;
    EXPECT_FALSE(Drives(arrow)) << scale << ": taken off the update list at the end of the frame it hid";
  }
  engine::Time::SetTimeScale(1.0f);
}

// The heading is the up axis, whatever the angle.
TEST_F(WeaponsBullet, TheHeadingIsTheUpAxis) {
  struct Case {
    float degrees;
    Vector2 heading;
  };
  const Case cases[] = {{0, {0, 1}}, {-90, {1, 0}}, {90, {-1, 0}}, {180, {0, -1}}, {-45, {0.70710678f, 0.70710678f}}};
  for (const Case& c : cases) {
    game::BaseBullet* arrow = Shoot({0, 0, 0}, {0, 0, c.degrees}, 10.0f);
    EXPECT_NEAR(arrow->Heading().x, c.heading.x, 1e-5f) << c.degrees;
    EXPECT_NEAR(arrow->Heading().y, c.heading.y, 1e-5f) << c.degrees;
    arrow->SetHeading(c.heading * 3.0f);
    EXPECT_NEAR(arrow->Heading().x, c.heading.x, 1e-5f) << c.degrees;
    EXPECT_NEAR(arrow->Heading().y, c.heading.y, 1e-5f) << c.degrees;
    arrow->OnHide();
  }
}

// The arrow is not stopped by what it hits: both bodies in a row receive the hit, once each,
// with the point where its path entered them.
TEST_F(WeaponsBullet, AnArrowThroughTwoBodiesHitsBoth) {
  Probe* first = Target("first", {3, 0}, {0.3f, 1.0f}, "Enemy", "Untagged");
  Probe* second = Target("second", {7, 0}, {0.3f, 1.0f}, "Enemy", "Untagged");
  game::BaseBullet* arrow = Shoot({0, 0, 0}, kRight, 30.0f);
  Steps(25);
  for (const Probe* p : {first, second}) {
    const char* name = p == first ? "first" : "second";
    ASSERT_EQ(p->hits.size(), 1u) << name;
    EXPECT_EQ(p->hits[0].damge, 1) << name;
    EXPECT_NEAR(p->hits[0].direct.x, 1.0f, 1e-5f) << name;
    EXPECT_NEAR(p->hits[0].direct.y, 0.0f, 1e-5f) << name;
    EXPECT_NEAR(p->hits[0].local.x, p->transform().position().x - 0.15f, 1e-3f) << name;
    EXPECT_NEAR(p->hits[0].local.y, 0.0f, 1e-4f) << name;
  }
  EXPECT_GT(arrow->transform().position().x, 7.5f) << "it flew on";
}

// Trigger overlaps are tested every 0.02 s, and at 60 frames a second a shot moves up to two
// frames between tests: at the fastest weapons' speeds, from any starting phase, a body 0.2
// thick is still seen exactly once.
TEST_F(WeaponsBullet, AFastArrowDoesNotSkipAThinBody) {
  Probe* thin = Target("thin", {6, 0}, {0.2f, 1.0f}, "Enemy", "Untagged");
  for (const float speed : {30.0f, 38.0f}) {
    for (int phase = 0; phase < 6; ++phase) {
      thin->hits.clear();
      Step();
      game::BaseBullet* arrow = Shoot({-0.1f * static_cast<float>(phase), 0, 0}, kRight, speed);
      Steps(phase % 2 == 0 ? 0 : 1);
      Steps(20);
      EXPECT_EQ(thin->hits.size(), 1u) << "speed " << speed << " phase " << phase;
      arrow->OnHide();
    }
  }
}

// The look-ahead locks what lies on the ray, and after a mirror on the reflected leg, which
// gets the whole length again; nothing when it is off.
TEST_F(WeaponsBullet, TheLookAheadLocksTargetsOnItsPath) {
  struct Case {
    const char* name;
    bool checkTarget;
    bool mirror;
    std::vector<std::string> locked;
  };
  const Case cases[] = {
      {"off", false, true, {}},
      {"straight", true, false, {"ahead", "behindMirror"}},
      {"bounced", true, true, {"ahead", "afterBounce", "highAfterBounce"}},
  };
  for (const Case& c : cases) {
    engine::Vector2 at[] = {{5, 0}, {12, 0}, {8, 6}, {8, 18}, {5, 3}, {25, 0}};
    const char* names[] = {"ahead", "behindMirror", "afterBounce", "highAfterBounce", "beside", "beyondReach"};
    std::vector<Probe*> probes;
    for (std::size_t i = 0; i < std::size(at); ++i)
      probes.push_back(Target(names[i], at[i], {0.4f, 0.4f}, "Enemy", "Untagged"));
    // A glass at x 8 turned so that a shot along +x leaves it going up.
    Probe* glass = c.mirror ? Target("glass", {8, 0}, {0.2f, 2.0f}, "Iris", "iris", -45.0f) : nullptr;

    const game::BulletTemplates::Entry* entry = content.registry.bullets.Find("arrow");
    game::BaseBullet* arrow = entry->New(*game::PoolManager::Instance());
    arrow->checkTarget = c.checkTarget;
    arrow->Init({0, 0, 0}, kRight, 1, 0.0f, {});
    std::vector<std::string> locked;
    for (const Probe* p : probes)
      if (p->locks > 0) locked.push_back(p->gameObject().name());
    for (const Probe* p : probes) EXPECT_LE(p->locks, 1) << c.name << " " << p->gameObject().name();
    EXPECT_EQ(locked, c.locked) << c.name;
    if (glass != nullptr) {
      EXPECT_EQ(glass->locks, 0) << c.name << ": the glass is not a target layer";
    }

    arrow->checkTarget = true;
    arrow->OnHide();
    for (Probe* p : probes) engine::GameObject::Destroy(&p->gameObject());
    if (glass != nullptr) engine::GameObject::Destroy(&glass->gameObject());
    Step();
  }
}

// Whatever it hits, the record carries the shot's damage and heading.
TEST_F(WeaponsBullet, AnEnemyShotHitsTheHeroLayer) {
  Probe* hero = Target("hero", {0, 4}, {0.4f, 1.6f}, "Player", "Player");
  Probe* enemy = Target("enemy", {0, 2}, {0.4f, 1.6f}, "Enemy", "Enemy");
  game::BaseGun* gun = Gun<game::SingleGun>("bolt", 1, 12.0f);
  gun->gunData.damage = 3;
  gun->CreateBullet({0, 0, 0}, {0, 0, 0});
  Steps(30);
  ASSERT_EQ(hero->hits.size(), 1u);
  EXPECT_EQ(hero->hits[0].damge, 3);
  EXPECT_NEAR(hero->hits[0].direct.y, 1.0f, 1e-5f);
  EXPECT_NEAR(hero->hits[0].local.y, 3.2f, 1e-3f);
  EXPECT_TRUE(enemy->hits.empty()) << "enemies' shots pass through enemies";
}

}  // namespace
}  // namespace weapons_test
