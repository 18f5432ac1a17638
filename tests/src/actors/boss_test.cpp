#include "actors/boss.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "actors/character_trigger.hpp"
#include "actors/hero_builder.hpp"
#include "actors/hero_rig.hpp"
#include "actors/player.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "core/splash_scene.hpp"
#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphic.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "engine/ui/image.hpp"
#include "fx/fx_manager.hpp"
#include "level/camera_manager.hpp"
#include "level/map_manager.hpp"
#include "tests/src/config/config_fixture.hpp"
#include "tests/src/core/installed_content.hpp"
#include "weapons/base_bullet.hpp"
#include "weapons/base_gun.hpp"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::AttackParams;
using game::Boss;
using game::GameManager;
using State = GameManager::GameState;

// The level controller with a camera at the origin, the shipped hero on a straight path and a
// boss map whose boss stands 2.5 units ahead of him, set up by the `boss` placement.
class BossFight : public game::test::ConfigFixture {
 protected:
  // `extra` adds fields to the level file (zones, ground).
  void Build(const nlohmann::json& placement, const nlohmann::json& extra = nlohmann::json::object()) {
    content.LoadLevelParts();
    std::string error;
    ASSERT_TRUE(engine::PhysicsLayers::Load(error)) << error;
    engine::Screen::SetSize(540, 960);
    LiveProfileAtLevel(1);
    game::SplashScene::NeverDie = true;  // the boss's shots must not end the level under test
    scene = GameObject::Create("GameScene")->AddComponent<game::GameScene>();
    GameObject* bar = GameObject::Create("BossBar");
    scene->imgBossHealth = GameObject::Create("Front", &bar->transform())->AddComponent<engine::Image>();
    bar->SetActive(false);
    level = GameObject::Create("GameManager")->AddComponent<GameManager>();
    level->gameScene = scene;
    input = level->gameObject().AddComponent<game::InputManager>();
    level->inputManager = input;
    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform().SetPosition({0.0f, 1.0f, -10.0f});
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->SetOrthographicSize(5.5f);
    rig = camera->AddComponent<game::CameraManager>();
    rig->cam = lens;
    rig->controller = camera->AddComponent<engine::CameraController2D>();
    level->cameraManager = rig;
    auto* maps = GameObject::Create("MapManager")->AddComponent<game::MapManager>();
    nlohmann::json doc = {{"id", 1}, {"isBossMap", true}, {"paths", {{{0, 0}, {40, 0}}}}, {"boss", placement}};
    doc.update(extra);
    std::vector<std::string> faults;
    std::optional<game::LevelData> data = game::LevelData::Parse(doc.dump(), "boss.json", faults);
    ASSERT_TRUE(data.has_value()) << (faults.empty() ? "" : faults.front());
    maps->chapters = {{"test", "", {*data}, std::nullopt}};
    level->mapManager = maps;
    std::optional<game::HeroRig> heroRig = game::HeroRig::Load(game::HeroRig::kShippedFile, error);
    ASSERT_TRUE(heroRig.has_value()) << error;
    hero = game::HeroBuilder::Build(*heroRig, {0.0f, 0.0f, 0.0f});
    level->player = hero;
    Steps(2);  // the controller builds the map, then the boss starts
    boss = GameObject::FindObjectOfType<Boss>();
    ASSERT_NE(boss, nullptr);
  }
  static nlohmann::json Placement(const char* kind, const char* weapon, float x = 2.5f) {
    return {{"kind", kind}, {"at", {x, 0.0}}, {"flip", true}, {"health", 100}, {"weapon", weapon}};
  }
  // Running, with the path stopped so the hero stands where he is (his path is not the boss's
  // business).
  void Run() {
    level->ChangeState(State::Running);
    Step();
    level->RemoveAtUpdateList(level->mapManager.Get());
    Step();
  }
  void Slow(bool slow) {
    game::PlayerStateParams order;
    order.changeState = false;
    order.slow = slow;
    order.enableGunLine = slow;
    hero->characterTrigger->OnContact(order);
  }
  float HeadLine() const { return boss->tfHead->transform().position().y; }
  void Hit(int damage, bool head) {
    AttackParams hit;
    hit.damge = damage;
    hit.direct = {1.0f, 0.0f};
    hit.local = {boss->transform().position().x, head ? HeadLine() : HeadLine() - 1.0f};
    boss->Contact(hit);
  }
  // Bullets in flight that the boss's gun made, oldest first.
  std::vector<game::BaseBullet*> Shots() const {
    std::vector<game::BaseBullet*> out;
    for (const auto& entry : level->updateList)
      if (auto* bullet = dynamic_cast<game::BaseBullet*>(entry.Get()); bullet != nullptr && bullet->isInit())
        out.push_back(bullet);
    return out;
  }
  int Decoys() const {
    int n = 0;
    for (const game::BaseBullet* b : Shots()) n += b->Damage() == 0 ? 1 : 0;
    return n;
  }
  // Steps until a shot leaves (at most `frames` frames); null when none did. Keeps the hero's
  // origin as the boss saw it: the boss's turn comes before the hero's in the frame.
  game::BaseBullet* NextShot(int frames) {
    for (int i = 0; i < frames; ++i) {
      const std::vector<game::BaseBullet*> before = Shots();
      heroSeen = hero->origin();
      Step();
      for (game::BaseBullet* now : Shots())
        if (std::find(before.begin(), before.end(), now) == before.end()) return now;
    }
    return nullptr;
  }
  std::string Playing(int track) const {
    const engine::TrackEntry* e = boss->skeletonAnimation->state()->GetCurrent(track);
    return e == nullptr || e->IsEmptyAnimation() ? "" : e->animationName();
  }
  std::string Queued(int track) const {
    const engine::TrackEntry* e = boss->skeletonAnimation->state()->GetCurrent(track);
    return e != nullptr && e->next() != nullptr ? e->next()->animationName() : "";
  }
  static float AngleBetween(Vector2 a, Vector2 b) {
    return std::abs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y)) * 57.29578f;
  }

  ~BossFight() override { game::SplashScene::NeverDie = false; }

  testing_support::InstalledContent content;
  game::GameScene* scene = nullptr;
  GameManager* level = nullptr;
  game::InputManager* input = nullptr;
  game::CameraManager* rig = nullptr;
  game::Player* hero = nullptr;
  Boss* boss = nullptr;
  Vector3 heroSeen;
};

TEST_F(BossFight, ComingOnScreenAnnouncesTheFightOnce) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  EXPECT_EQ(boss->currentHealth, 100);
  EXPECT_EQ(Playing(0), "idle");
  EXPECT_EQ(scene->bossFightShows, 0);  // not on screen before the camera rig runs
  Run();
  Steps(10);
  EXPECT_TRUE(boss->visible);
  EXPECT_EQ(scene->bossFightShows, 1);
  EXPECT_TRUE(scene->imgBossHealth->transform().parent()->gameObject().activeSelf());
  EXPECT_EQ(level->enemyScreenCount(), 1);
  const auto& sounds = game::AudioManager::Instance()->requestedSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Boss_Fight"), 1);
}

struct DamageCase {
  const char* name;
  std::vector<std::pair<int, bool>> hits;  // damage, head shot
  int health;
  bool dead;
};
class BossDamage : public BossFight, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(BossDamage, HeadShotsHudBarAndTheWin) {
  const DamageCase& c = GetParam();
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  Run();
  const std::size_t fxBefore = game::FxManager::Instance()->requests().size();
  int heads = 0;
  for (const auto& [damage, head] : c.hits) {
    Hit(damage, head);
    heads += head ? 1 : 0;
  }
  EXPECT_EQ(boss->currentHealth, c.health);
  EXPECT_EQ(boss->isDie(), c.dead);
  EXPECT_EQ(game::FxManager::Instance()->requests().size() - fxBefore, static_cast<std::size_t>(heads));
  Steps(60);  // the front bar's drop
  EXPECT_NEAR(scene->HPBoss(), std::max(0.0f, static_cast<float>(c.health) / 100.0f), 0.01f);
  EXPECT_EQ(level->State(), c.dead ? State::Win : State::Running);
  if (!c.dead) return;
  EXPECT_EQ(level->enemyScreenCount(), 0);
  EXPECT_EQ(
      std::count_if(level->updateList.begin(), level->updateList.end(), [&](const auto& r) { return r.Get() == boss; }),
      0);
  // Bullets still arriving after the fall change nothing but the hit count.
  const int hits = boss->hitCount;
  Hit(30, true);
  EXPECT_EQ(boss->currentHealth, c.health);
  EXPECT_EQ(boss->hitCount, hits + 1);
  EXPECT_EQ(Queued(1), "");
}

INSTANTIATE_TEST_SUITE_P(
    Hits, BossDamage,
    ::testing::Values(DamageCase{"TwoBodyHits", {{30, false}, {30, false}}, 40, false},
                      DamageCase{"ThreeBodyHits", {{30, false}, {30, false}, {30, false}}, 10, false},
                      DamageCase{"HeadShotInsteadOfTheThird", {{30, false}, {30, false}, {30, true}}, -5, true},
                      DamageCase{"HeadShotOfOneTakesOne", {{1, true}}, 99, false},
                      DamageCase{"ExactlyToZero", {{50, false}, {50, false}}, 0, true}),
    [](const ::testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

TEST_F(BossFight, HitsSlowMotionOutAndStopTheTracking) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  Run();
  boss->isTarget = true;
  input->SetTargetTimeScale(0.2f);
  Hit(10, false);
  EXPECT_FALSE(boss->isTarget);
  EXPECT_FLOAT_EQ(input->targetTimeScale(), 1.0f);
  EXPECT_EQ(Playing(1), "hit-hard");
}

TEST_F(BossFight, ReRaisesOnlyAfterEveryLockedBulletHasArrived) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  Run();
  boss->RaycastLock();
  boss->RaycastLock();
  EXPECT_TRUE(boss->isLocked);
  EXPECT_EQ(boss->bulletCount, 2);
  Hit(10, false);
  EXPECT_EQ(Playing(1), "hit-hard");
  EXPECT_EQ(Queued(1), "");
  EXPECT_EQ(boss->hitCount, 1);
  Hit(10, false);
  EXPECT_EQ(Playing(1), "hit");
  EXPECT_EQ(Queued(1), "start");
  EXPECT_EQ(boss->hitCount, 0);
  EXPECT_EQ(boss->bulletCount, 0);
  // The queued start leads through "Aim" back to tracking.
  for (int i = 0; i < 300 && !boss->isTarget; ++i) Step();
  EXPECT_TRUE(boss->isTarget);
}

TEST_F(BossFight, AnArrowThroughSeveralOfItsShapesCountsAsOneLockedBulletArriving) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  Run();
  boss->_delayFire = 1000;  // it holds its fire
  game::BaseGun* bow = hero->currenGun.Get();
  ASSERT_NE(bow, nullptr);
  // Straight down from above the view through the head, the body and the hip, with the arrow's
  // two look-ahead rays.
  const Vector2 head = boss->skeletonAnimation->BoneWorldPosition(*boss->boneHead);
  game::BaseBullet* arrow = bow->CreateBullet({head.x, 7.0f, 0.0f}, {0.0f, 0.0f, 180.0f});
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(boss->bulletCount, 1);
  EXPECT_TRUE(boss->isLocked);
  for (int i = 0; i < 300 && arrow->transform().position().y > -1.0f; ++i) Step();
  ASSERT_LE(arrow->transform().position().y, -1.0f) << "the arrow never got through";
  EXPECT_LT(boss->currentHealth, 100);
  // Every locked bullet has arrived: the counts start again and it raises its weapon.
  EXPECT_EQ(boss->bulletCount, 0);
  EXPECT_EQ(boss->hitCount, 0);
  EXPECT_TRUE(Queued(1) == "start" || Playing(1) == "start") << Playing(1) << " then " << Queued(1);
}

TEST_F(BossFight, AnOffsetZoneWithBossSetBringsItIntoTheShot) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1", 8.0f),
        {{"cameraOffsetZones", {{{"min", {-5, -8}}, {"max", {5, 8}}, {"offsetXTarget", 2.0}, {"boss", true}}}}});
  rig->controller->AddCameraTarget(hero->transform());
  EXPECT_FALSE(rig->controller->IsFollowing(boss->transform()));
  Run();
  Steps(20);  // the zone looks at the targets' midpoint every 0.1 s
  EXPECT_TRUE(rig->controller->IsFollowing(boss->transform()));
  EXPECT_TRUE(rig->controller->IsFollowing(hero->transform()));
}

TEST_F(BossFight, ItsWeaponSwingsOntoTheHeroWhileItTracksHim) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1", 4.0f));
  Run();
  boss->_delayFire = 1000;
  Slow(true);
  for (int i = 0; i < 400 && !boss->isTarget; ++i) Step();
  ASSERT_TRUE(boss->isTarget);
  Steps(120);  // the aim catches up with the hero (it trails his running bob a little)
  const Vector2 aim = boss->skeletonAnimation->BoneWorldPosition(*boss->boneAim);
  EXPECT_LT(std::hypot(aim.x - hero->origin().x, aim.y - hero->origin().y), 0.5f);
  // The crossbow, from where it sits in the hand to its muzzle, points at the aim.
  const engine::Bone* grip = boss->skeletonAnimation->skeleton()->FindBone("recoil");
  ASSERT_NE(grip, nullptr);
  const Vector2 from = boss->skeletonAnimation->BoneWorldPosition(*grip);
  const Vector2 muzzle = boss->skeletonAnimation->BoneWorldPosition(*boss->boneBullet);
  EXPECT_LT(AngleBetween({muzzle.x - from.x, muzzle.y - from.y}, {aim.x - from.x, aim.y - from.y}), 2.0f);
}

TEST_F(BossFight, ItsWeaponFallsFromItsHandWhenItDies) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  Run();
  engine::GameObject* weapon = boss->objCung.Get();
  ASSERT_NE(weapon, nullptr) << "the boss holds no weapon of its own";
  ASSERT_NE(boss->cungBoneFollower.Get(), nullptr);
  const engine::Skeleton& figure = *boss->skeletonAnimation->skeleton();
  auto drawnInHand = [&] {
    int n = 0;
    for (const char* slot : {"stock", "limbs", "string", "bolt"})
      n += figure.slots()[static_cast<std::size_t>(figure.data().FindSlot(slot))].attachment() != nullptr ? 1 : 0;
    return n;
  };
  EXPECT_EQ(drawnInHand(), 4) << "the skeleton draws the weapon while it is held";
  Hit(200, false);
  EXPECT_TRUE(boss->isDie());
  EXPECT_EQ(drawnInHand(), 0) << "the skeleton still draws the dropped weapon in its hand";
  auto* body = weapon->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
  const auto* drawn = weapon->GetComponent<engine::Graphic>();
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->isActiveAndEnabled());
  Vector2 min;
  Vector2 max;
  ASSERT_TRUE(drawn->WorldBounds(min, max));
  EXPECT_GT(max.x - min.x + max.y - min.y, 0.5f) << "the loose piece draws the whole crossbow";
  const float y = weapon->transform().position().y;
  // The boss's fall plays in slow motion, and the piece may be tossed up first; there is no
  // ground here.
  for (int i = 0; i < 600 && weapon->transform().position().y >= y - 2.0f; ++i) Step();
  EXPECT_LT(weapon->transform().position().y, y - 2.0f) << "it does not fall";
}

TEST_F(BossFight, LocksOnlyOnScreen) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1", 30.0f));
  Run();
  boss->RaycastLock();
  EXPECT_FALSE(boss->isLocked);
  EXPECT_EQ(boss->bulletCount, 0);
}

TEST_F(BossFight, FiresOncePerArmingAfterTheAimLineHasLeftItDelayFireTimes) {
  nlohmann::json placement = Placement("Normal", "WEAPON_BOSS_1_1");
  placement["delayFire"] = 2;
  Build(placement);
  boss->_delayFire = 0;  // the first shot is free: only re-arming waits for departures
  boss->delayFire = 2;
  Run();
  ASSERT_NE(NextShot(30), nullptr);
  EXPECT_TRUE(boss->isFire);
  EXPECT_EQ(NextShot(120), nullptr) << "silent until the aim line crosses it again";
  boss->RaycastIn();
  EXPECT_EQ(NextShot(30), nullptr) << "two departures still to come";
  boss->RaycastOut();
  EXPECT_EQ(NextShot(30), nullptr);
  boss->RaycastLock();
  boss->RaycastOut();
  EXPECT_EQ(boss->_delayFire, 1) << "a locked boss does not count departures";
  boss->RaycastIn();  // clears the lock
  boss->RaycastOut();
  EXPECT_NE(NextShot(30), nullptr);
}

// A gun whose record has speed 0 aims at the hero himself; a faster one leads him on his path.
class BossAim : public BossFight, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(BossAim, AtTheHeroOrAheadOfHimByTheGunsSpeed) {
  const auto& [weapon, atOrigin] = GetParam();
  Build(Placement("Normal", weapon));
  Run();
  game::BaseBullet* shot = NextShot(60);
  ASSERT_NE(shot, nullptr);
  const Vector3 start = shot->transform().position();
  const Vector3 muzzle(boss->skeletonAnimation->BoneWorldPosition(*boss->boneBullet));
  // The shot's own recoil has moved the muzzle a little since.
  EXPECT_LT(Vector3::Distance(start, muzzle), 0.15f);
  const Vector3 toHero = heroSeen - start;
  const float angle = AngleBetween(shot->Heading(), {toHero.x, toHero.y});
  if (atOrigin) {
    EXPECT_LT(angle, 0.5f);
  } else {
    EXPECT_GT(angle, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Guns, BossAim, ::testing::Values(std::make_pair("WEAPON_BOSS_3_A", true), std::make_pair("WEAPON_BOSS_1_1", false)),
    [](const ::testing::TestParamInfo<std::pair<const char*, bool>>& p) { return std::string(p.param.first); });

// Wherever the boss stands, its strikes start at the top of the view straight above the hero.
class ThangDung : public BossFight, public ::testing::WithParamInterface<float> {};

TEST_P(ThangDung, StrikesFromTheTopOfTheViewAboveTheHero) {
  Build(Placement("ThangDung", "WEAPON_BOSS_3_A", GetParam()));
  Run();
  game::BaseBullet* shot = NextShot(60);
  ASSERT_NE(shot, nullptr);
  const Vector3 start = shot->transform().position();
  EXPECT_NEAR(start.x, heroSeen.x, 1e-4f);
  EXPECT_NEAR(start.y, rig->camPos.y + rig->camSize.y, 1e-4f);
  EXPECT_NEAR(start.y, 1.0f + 5.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BossPlaces, ThangDung, ::testing::Values(2.0f, -2.5f));

// A volley of four decoys (the seed makes the count), left alone or cut short by a hit that
// stops the tracking; every decoy is harmless and passes beside the hero.
class DecoyVolley : public BossFight, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(DecoyVolley, MissesTheHeroAndStopsWhenAHitEndsTheTracking) {
  const auto& [hitAfter, expected] = GetParam();
  std::uint64_t seed = 1;
  for (;; ++seed) {
    engine::Random::InitState(seed);
    if (engine::Random::Range(1, 5) == 4) break;
  }
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  Run();
  boss->_delayFire = 1000;  // no real shot in the way
  boss->isTarget = true;
  Slow(true);
  engine::Random::InitState(seed);
  Step();
  ASSERT_TRUE(boss->isFireFalse);
  std::set<const game::BaseBullet*> seen;
  for (int i = 0; i < 400; ++i) {
    Step();
    for (const game::BaseBullet* decoy : Shots()) {
      if (decoy->Damage() != 0 || !seen.insert(decoy).second) continue;
      const Vector3 v = hero->origin() - decoy->transform().position();
      const Vector2 h = decoy->Heading();
      const float miss = std::abs(h.x * v.y - h.y * v.x);  // the hero's distance from its line
      EXPECT_GT(miss, 0.4f);
      EXPECT_LT(miss, 1.5f);
    }
    if (hitAfter > 0 && static_cast<int>(seen.size()) == hitAfter && boss->isTarget) Hit(1, false);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Volleys, DecoyVolley, ::testing::Values(std::make_pair(0, 4), std::make_pair(2, 2)));

TEST_F(BossFight, OneVolleyPerSlowMotionWindow) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  Run();
  boss->_delayFire = 1000;
  boss->isTarget = true;
  Slow(true);
  Step();
  EXPECT_TRUE(boss->isFireFalse);
  Slow(false);
  Step();
  EXPECT_FALSE(boss->isFireFalse);
}

TEST_F(BossFight, AnArrowStillFlyingWhenTheHeroDiesKillsTheBossButLeavesTheLoss) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  Run();
  level->ChangeState(State::Lose);
  Step();
  Hit(50, false);
  Hit(50, false);
  EXPECT_TRUE(boss->isDie());
  Steps(5);
  EXPECT_EQ(level->State(), State::Lose);
}

TEST_F(BossFight, AReviveLeavesTheBossAsItWas) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  Run();
  Hit(30, false);
  Steps(60);
  const float bar = scene->HPBoss();
  boss->IReborn({0.0f, 0.0f, 0.0f});
  Steps(10);
  EXPECT_EQ(boss->currentHealth, 70);
  EXPECT_FLOAT_EQ(scene->HPBoss(), bar);
  EXPECT_FALSE(boss->isDie());
}

TEST_F(BossFight, ItsFallEndsInSlowMotionWithTheCameraFollowingItsHead) {
  Build(Placement("Normal", "WEAPON_BOSS_1_1"));
  Run();
  engine::Transform& lens = rig->cam->transform();
  const Vector3 start = lens.position();
  Hit(200, false);
  Steps(3);
  EXPECT_EQ(level->State(), State::Win);
  EXPECT_FLOAT_EQ(input->targetTimeScale(), 0.2f);
  EXPECT_FALSE(rig->controller->enabled());
  EXPECT_FALSE(hero->isOver) << "the hero stops only after the finish";
  // Three seconds counted in physics steps: 150 frames. The body is thrown to the right and
  // falls (there is no ground here); the camera goes after the head, then stays.
  Steps(150);
  const Vector3 end = lens.position();
  const Vector2 head = boss->skeletonAnimation->BoneWorldPosition(*boss->boneHead);
  EXPECT_GT(end.x, start.x + 3.0f);
  EXPECT_LT(std::abs(end.x - head.x), std::abs(start.x - head.x));
  EXPECT_FLOAT_EQ(input->targetTimeScale(), 1.0f);
  EXPECT_TRUE(hero->isOver);
  Steps(60);
  EXPECT_EQ(lens.position().x, end.x);
  EXPECT_EQ(lens.position().y, end.y);
  EXPECT_NEAR(rig->cam->orthographicSize(), 4.0f, 1e-4f);
}

}  // namespace
