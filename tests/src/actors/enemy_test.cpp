#include "actors/enemy.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/actor_rig.hpp"
#include "actors/hero_builder.hpp"
#include "actors/hero_rig.hpp"
#include "actors/player.hpp"
#include "config/daily_quest_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/edge_collider_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/skeleton/bone_follower.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "fx/fx_manager.hpp"
#include "level/camera_manager.hpp"
#include "level/map.hpp"
#include "level/map_manager.hpp"
#include "tests/src/config/config_fixture.hpp"
#include "tests/src/core/installed_content.hpp"
#include "weapons/base_bullet.hpp"
#include "weapons/base_gun.hpp"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::Enemy;
using game::GameManager;
using Quest = game::DailyQuestManager::DailyQuestType;

// A level scene on the shipped content: controller, camera over the origin, one straight path,
// the hero built from his shipped rig at its start, and the enemies `enemies` (level-file JSON)
// placed by the map builder, running. Missions are open (profile at `level`, at least 4 for them) and
// today's list holds the kill, head-shot and flying-kill missions.
class EnemyScene : public game::test::ConfigFixture {
 protected:
  void Open(const std::string& enemies, int level = 5) {
    content.LoadLevelParts();
    std::string error;
    ASSERT_TRUE(engine::PhysicsLayers::Load(error)) << error;
    engine::Screen::SetSize(540, 960);
    LiveProfileAtLevel(level);
    // Kill_Enemies, Score_Headshots and Kill_Fly_Enemies rows of the shipped mission table.
    Store().SetString(game::DailyQuestManager::kSelectionKey, "1;3;8;");
    game::DailyQuestManager::Instance();
    scene = GameObject::Create("GameScene")->AddComponent<game::GameScene>();
    scene->objTutorial = GameObject::Create("Tutorial");
    manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->gameScene = scene;
    manager->inputManager = manager->gameObject().AddComponent<game::InputManager>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->SetOrthographicSize(5.5f);
    auto* rig = camera->AddComponent<game::CameraManager>();
    rig->cam = lens;
    manager->cameraManager = rig;
    auto* maps = GameObject::Create("MapManager")->AddComponent<game::MapManager>();
    std::vector<std::string> faults;
    const auto data = game::LevelData::Parse(R"({"id": 1, "paths": [[[-2, 0], [40, 0]]], "enemies": )" + enemies + "}",
                                             "t.json", faults);
    ASSERT_TRUE(data.has_value()) << faults.front();
    maps->chapters = {{"test", "", {*data}, std::nullopt}};
    manager->mapManager = maps;
    const std::optional<game::HeroRig> heroRig = game::HeroRig::Load(game::HeroRig::kShippedFile, error);
    ASSERT_TRUE(heroRig.has_value()) << error;
    hero = game::HeroBuilder::Build(*heroRig, {-2.0f, 0.0f, 0.0f});
    manager->player = hero;
    Steps(2);  // the controller starts, the map and its enemies are built and start
    for (engine::Component* c : engine::World::Current().components())
      if (auto* e = dynamic_cast<Enemy*>(c)) enemies_.push_back(e);
    // Nothing is on screen before the level runs: the camera rig publishes its view from then on.
    manager->ChangeState(GameManager::GameState::Running);
    Step();
  }

  Enemy& At(std::size_t i) { return *enemies_.at(i); }
  std::size_t EnemyTotal() const { return enemies_.size(); }
  // Steps until `enemy` has fired or `limit` frames have passed; the frames it took.
  int StepsUntilFired(const Enemy& enemy, int limit) {
    for (int n = 1; n <= limit; ++n) {
      Step();
      if (enemy.isFire) return n;
    }
    return -1;
  }
  static void Hit(Enemy& enemy, float y) {
    game::AttackParams hit;
    hit.direct = {1.0f, 0.0f};
    hit.local = {enemy.transform().position().x, y};
    enemy.characterTriggers.front()->OnContact(hit);
  }
  int Mission(Quest type) { return Store().GetInt("DailyQuest" + std::string(game::DailyQuestData::TypeName(type))); }
  int Requests(const char* name) const {
    int n = 0;
    for (const auto& r : game::FxManager::Instance()->requests()) n += r.name == name ? 1 : 0;
    return n;
  }
  static std::vector<game::BaseBullet*> Bullets() {
    std::vector<game::BaseBullet*> out;
    for (engine::Component* c : engine::World::Current().components())
      if (auto* b = dynamic_cast<game::BaseBullet*>(c); b != nullptr && b->isActiveAndEnabled()) out.push_back(b);
    return out;
  }

  testing_support::InstalledContent content;
  game::GameScene* scene = nullptr;
  GameManager* manager = nullptr;
  game::Player* hero = nullptr;

 private:
  std::vector<Enemy*> enemies_;
};

TEST_F(EnemyScene, TheMapBuilderPlacesEveryKindWithItsSettings) {
  Open(R"([{"kind": "Dung", "at": [2, 0], "flip": true, "delayFire": 3, "smoothTime": 0.3, "skipAutoFlip": true},
           {"kind": "Bay", "at": [1, 3], "fireType": "Lightning"},
           {"kind": "DuDay", "at": [-1, 1], "weapon": "WEAPON_BOSS_1_1"}])");
  ASSERT_EQ(EnemyTotal(), 3u);
  EXPECT_EQ(manager->EnemyCount, 3);
  EXPECT_EQ(At(0).enemyID, Enemy::EnemyID::Dung);
  EXPECT_TRUE(At(0).Flip());
  EXPECT_EQ(At(0)._delayFire, 3);
  EXPECT_FLOAT_EQ(At(0).smoothTime, 0.3f);
  EXPECT_EQ(At(1).enemyID, Enemy::EnemyID::Bay);
  EXPECT_EQ(At(1).fireType, Enemy::EFireType::Lightning);
  EXPECT_EQ(At(1).gun->gunId, game::ItemID::WEAPON_ENEMY_LIGHTNING);
  EXPECT_EQ(At(1)._delayFire, 1);
  // A boss's bow is not an enemy's: the default bow is used.
  EXPECT_EQ(At(2).gun->gunId, game::ItemID::WEAPON_ENEMY);
  for (std::size_t i = 0; i < EnemyTotal(); ++i) {
    Enemy& e = At(i);
    EXPECT_EQ(e.gameObject().tag(), "Enemy");
    ASSERT_GE(e.characterTriggers.size(), 2u);
    EXPECT_EQ(e.characterTriggers.front()->gameObject().name(), "HitHead");
    EXPECT_TRUE(e.characterTriggers.front()->raycastTrigger);
    EXPECT_NE(e.boneAim, nullptr);
    EXPECT_NE(e.boneBullet, nullptr);
    EXPECT_NE(e.objCung.Get(), nullptr);
    EXPECT_NE(e.raggedySpine.Get(), nullptr);
    EXPECT_TRUE(e.idleState == Enemy::EState::Idle || e.idleState == Enemy::EState::Idle2);
  }
}

TEST_F(EnemyScene, FiresOneTenthOfASecondAfterComingOnScreenEvenWhileIdle) {
  // Far right of the view: off screen until moved in.
  Open(R"([{"kind": "Dung", "at": [30, 0], "delayFire": 0}])");
  Enemy& e = At(0);
  EXPECT_EQ(StepsUntilFired(e, 30), -1);
  EXPECT_EQ(manager->enemyScreenCount(), 0);
  e.transform().SetPosition({2.0f, 0.0f, 0.0f});
  // 0.1 s at 60 frames a second: six or seven frames, never fewer than six.
  const int frames = StepsUntilFired(e, 30);
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 8);
  EXPECT_EQ(manager->enemyScreenCount(), 1);
  EXPECT_FALSE(e.isStart);  // the hero never aimed: it fired from its idle
  EXPECT_EQ(StepsUntilFired(e, 1), 1);
  EXPECT_EQ(Bullets().size(), 1u) << "one shot per life";
}

TEST_F(EnemyScene, TheAimLineMustLeaveDelayFireTimesBeforeItFires) {
  Open(R"([{"kind": "Dung", "at": [2, 0], "delayFire": 2}])");
  Enemy& e = At(0);
  game::CharacterTrigger& shape = *e.characterTriggers.back();
  EXPECT_EQ(StepsUntilFired(e, 30), -1);
  shape.OnRaycastIn();
  shape.OnRaycastOut();
  EXPECT_EQ(StepsUntilFired(e, 30), -1) << "one departure of two";
  shape.OnRaycastIn();
  EXPECT_EQ(StepsUntilFired(e, 30), -1) << "the line is still on it";
  shape.OnRaycastOut();
  EXPECT_GT(StepsUntilFired(e, 30), 0);
}

TEST_F(EnemyScene, ALockedEnemyNeverFires) {
  Open(R"([{"kind": "Dung", "at": [2, 0], "delayFire": 0}])");
  Enemy& e = At(0);
  e.characterTriggers.back()->OnRaycastLock();
  EXPECT_TRUE(e.isLocked);
  // The arrow that locked it may miss: it still holds its shot.
  EXPECT_EQ(StepsUntilFired(e, 120), -1);
  EXPECT_TRUE(Bullets().empty());
}

struct ShotCase {
  const char* fireType;
  bool led;  // aimed along the path; else struck at the hero's centre
};
class EnemyShot : public EnemyScene, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(EnemyShot, IsLedToWhereTheHeroWillBe) {
  const ShotCase c = GetParam();
  Open(std::string(R"([{"kind": "Dung", "at": [2, 3], "delayFire": 0, "fireType": ")") + c.fireType + "\"}]");
  Enemy& e = At(0);
  // The hero stays on his spot, so the path ahead after the shot is the one it was aimed along.
  manager->mapManager->Pause(true);
  ASSERT_GT(StepsUntilFired(e, 30), 0);
  const std::vector<game::BaseBullet*> shots = Bullets();
  ASSERT_EQ(shots.size(), 1u);
  const game::BaseBullet& shot = *shots.front();
  const Vector3 origin = hero->origin();
  if (!c.led) {
    EXPECT_NEAR(shot.transform().position().x, origin.x, 0.05f);
    EXPECT_NEAR(shot.transform().position().y, origin.y, 0.05f);
    return;
  }
  // His centre still bobs with the run a little from frame to frame: hence the tolerance. The
  // shot goes to his centre where the path will have taken him: the path's point ahead, raised
  // by the height of his centre over his feet.
  const Vector2 muzzle = e.skeletonAnimation->BoneWorldPosition(*e.boneBullet);
  const float t = Vector3::Distance({muzzle.x, muzzle.y, 0.0f}, origin) / e.gun->Speed();
  const Vector3 meet = manager->mapManager->currentMap()->NextPos(t) + (origin - hero->transform().position());
  const Vector2 toward = Vector2{meet.x - muzzle.x, meet.y - muzzle.y}.Normalized();
  const Vector2 up = shot.transform().up();
  EXPECT_NEAR(up.x, toward.x, 0.02f);
  EXPECT_NEAR(up.y, toward.y, 0.02f);
  // Aimed at the hero himself it would leave in another direction.
  const Vector2 atHero = Vector2{origin.x - muzzle.x, origin.y - muzzle.y}.Normalized();
  EXPECT_GT(std::abs(up.x - atHero.x) + std::abs(up.y - atHero.y), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(FireTypes, EnemyShot,
                         ::testing::Values(ShotCase{"Normal", true}, ShotCase{"Lightning", false}));

TEST_F(EnemyScene, AHitAtOrAboveTheHeadLineIsAHeadShot) {
  struct Case {
    float aboveLine;
    bool headShot;
  };
  const Case cases[] = {{0.0f, true}, {0.05f, true}, {-0.05f, false}, {-0.6f, false}};
  std::string list = "[";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    list += std::string(i ? "," : "") + R"({"kind": "Dung", "at": [)" + std::to_string(-1.5 + 1.0 * i) + ", 0]}";
  Open(list + "]");
  ASSERT_EQ(EnemyTotal(), std::size(cases));
  Step();
  const game::GameManager* level = game::GameManager::Existing();
  ASSERT_NE(level, nullptr);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Enemy& e = At(i);
    const int headShotsBefore = Mission(Quest::Score_Headshots);
    const int textsBefore = Requests("headshot");
    const int countedBefore = level->headShots;
    Hit(e, e.tfHead->transform().position().y + cases[i].aboveLine);
    EXPECT_TRUE(e.isDie()) << cases[i].aboveLine;
    EXPECT_EQ(Mission(Quest::Score_Headshots) - headShotsBefore, cases[i].headShot ? 1 : 0) << cases[i].aboveLine;
    EXPECT_EQ(Requests("headshot") - textsBefore, cases[i].headShot ? 1 : 0) << cases[i].aboveLine;
    // The level counts it too, for the level report.
    EXPECT_EQ(level->headShots - countedBefore, cases[i].headShot ? 1 : 0) << cases[i].aboveLine;
  }
}

TEST_F(EnemyScene, KillsCountForTheMissionsAndTheFlyerTwice) {
  Open(R"([{"kind": "Dung", "at": [1, 0]}, {"kind": "Bay", "at": [2, 2]}, {"kind": "DuDay", "at": [0, 1]}])");
  struct Case {
    std::size_t enemy;
    int kills;
    int flyingKills;
  };
  const Case cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, 0}};
  Step();
  EXPECT_EQ(manager->enemyScreenCount(), 3);
  for (const Case& c : cases) {
    const int kills = Mission(Quest::Kill_Enemies);
    const int flying = Mission(Quest::Kill_Fly_Enemies);
    const int killed = manager->killedEnemyCount();
    Hit(At(c.enemy), At(c.enemy).transform().position().y + 0.5f);
    EXPECT_EQ(Mission(Quest::Kill_Enemies) - kills, c.kills) << c.enemy;
    EXPECT_EQ(Mission(Quest::Kill_Fly_Enemies) - flying, c.flyingKills) << c.enemy;
    EXPECT_EQ(manager->killedEnemyCount() - killed, 1) << c.enemy;
  }
  EXPECT_EQ(manager->enemyScreenCount(), 0);
  // A dead enemy takes no second kill.
  Hit(At(0), 0.5f);
  EXPECT_EQ(manager->killedEnemyCount(), 3);
}

TEST_F(EnemyScene, AKilledEnemysBowDropsAndComesToRestOnTheGroundLine) {
  std::string error;
  ASSERT_TRUE(engine::PhysicsLayers::Load(error)) << error;
  engine::GameObject* ground = GameObject::Create("Ground");
  ground->SetTag("Ground");
  ground->AddComponent<engine::EdgeCollider2D>(std::vector<Vector2>{{-10, 0}, {40, 0}});
  Open(R"([{"kind": "Dung", "at": [2, 0], "delayFire": 9}])");
  Enemy& e = At(0);
  Step();
  Hit(e, 0.5f);
  Steps(240);  // four seconds: it has fallen, tumbled and settled
  const auto* body = e.objCung->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_LT(body->velocity().Magnitude(), 0.05f) << "still moving";
  const float restX = e.objCung->transform().position().x;
  Steps(60);
  EXPECT_NEAR(e.objCung->transform().position().x, restX, 0.01f) << "shoved along by the running hero";
  const auto* drawn = e.objCung->GetComponent<engine::ShapeRenderer>();
  ASSERT_NE(drawn, nullptr);
  Vector2 min;
  Vector2 max;
  ASSERT_TRUE(drawn->WorldBounds(min, max));
  // Every drawn part lies on or above the line (Box2D keeps a skin of about a centimetre).
  EXPECT_GT(min.y, -0.02f) << "the bow sinks into the ground";
  EXPECT_LT(min.y, 0.05f) << "the bow floats over the ground";
}

TEST_F(EnemyScene, ReviveStandsAKilledEnemyUpWithItsWeaponAndTakesTheKillBack) {
  Open(R"([{"kind": "Bay", "at": [2, 1], "delayFire": 5}])");
  Enemy& e = At(0);
  Step();
  const Vector3 home = e.transform().position();
  Hit(e, home.y + 0.5f);
  Steps(90);  // the ragdoll falls and the bow tumbles
  ASSERT_NE(e.objCung->GetComponent<engine::Rigidbody2D>(), nullptr);
  EXPECT_FALSE(e.cungBoneFollower->enabled());
  EXPECT_EQ(manager->killedEnemyCount(), 1);
  EXPECT_EQ(Mission(Quest::Kill_Enemies), 1);
  EXPECT_EQ(Mission(Quest::Kill_Fly_Enemies), 1);
  e.transform().SetPosition(home + Vector3{0.4f, -0.7f, 0.0f});  // knocked away from its place

  e.IReborn({0.0f, 0.0f, 0.0f});
  Steps(150);  // the move home and the bow's return, a second each
  EXPECT_FALSE(e.isDie());
  EXPECT_NEAR(e.transform().position().x, home.x, 1e-3f);
  EXPECT_NEAR(e.transform().position().y, home.y, 1e-3f);
  EXPECT_EQ(e.objCung->GetComponent<engine::Rigidbody2D>(), nullptr);
  EXPECT_TRUE(e.cungBoneFollower->enabled());
  const Vector2 hand = e.skeletonAnimation->BoneWorldPosition(*e.cungBoneFollower->bone());
  EXPECT_NEAR(e.objCung->transform().position().x, hand.x, 1e-3f);
  EXPECT_NEAR(e.objCung->transform().position().y, hand.y, 1e-3f);
  EXPECT_EQ(manager->killedEnemyCount(), 0);
  EXPECT_EQ(Mission(Quest::Kill_Enemies), 0);
  EXPECT_EQ(Mission(Quest::Kill_Fly_Enemies), 0);
  EXPECT_EQ(Requests("enemy-reborn"), 1);
  EXPECT_FALSE(e.isFire);
  EXPECT_EQ(e._delayFire, 5);
  // Alive again, it dies again.
  Hit(e, home.y + 0.5f);
  EXPECT_EQ(manager->killedEnemyCount(), 1);
}

struct TutorialCase {
  int level;
  bool opens;
};
class EnemyTutorial : public EnemyScene, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(EnemyTutorial, OpensOnItsLevels005SecondsAfterTheFirstCrossingOnce) {
  const TutorialCase c = GetParam();
  Open(R"([{"kind": "Dung", "at": [2, 0], "delayFire": 9}])", c.level);
  game::CharacterTrigger& shape = *At(0).characterTriggers.back();
  shape.OnRaycastIn();
  Steps(2);  // 0.033 s
  EXPECT_FALSE(scene->isShowTutorial);
  Steps(2);  // 0.067 s
  EXPECT_EQ(scene->isShowTutorial, c.opens);
  scene->OnEndTutorial();
  shape.OnRaycastOut();
  shape.OnRaycastIn();
  Steps(6);
  EXPECT_FALSE(scene->isShowTutorial) << "asked once per enemy";
}

TEST_F(EnemyScene, TheAimTutorialIsNotShownAgainOnceTheHeroShotThroughIt) {
  Open(R"([{"kind": "Dung", "at": [2, 0], "delayFire": 9}, {"kind": "Dung", "at": [3, 0], "delayFire": 9}])", 1);
  At(0).characterTriggers.back()->OnRaycastIn();
  Steps(4);
  ASSERT_TRUE(scene->isShowTutorial);
  Steps(3);
  EXPECT_TRUE(scene->isShowTutorial) << "it waits for the shot";
  EXPECT_FALSE(game::GameScene::IsTutorialLearnt(Enemy::kTutorialKey)) << "shown is not learnt";
  scene->OnEndTutorial();  // what the hero's shot does
  EXPECT_EQ(Store().GetInt(Enemy::kTutorialKey, 0), 1) << "kept for the next attempt and the next start";
  // The next enemy on the same level, as after a retry, does not open it again.
  At(1).characterTriggers.back()->OnRaycastIn();
  Steps(6);
  EXPECT_FALSE(scene->isShowTutorial);
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyTutorial,
                         ::testing::Values(TutorialCase{1, true}, TutorialCase{17, true}, TutorialCase{2, false}));

// Each level that teaches aiming is learnt on its own: a player who learnt it on level 1 meets
// it again on level 17, but never twice on one level.
struct LearntCase {
  int learntOn;
  int played;
  bool opens;
};
class EnemyTutorialLearnt : public EnemyScene, public ::testing::WithParamInterface<LearntCase> {};

TEST_P(EnemyTutorialLearnt, OpensUnlessThisLevelsTutorialWasLearnt) {
  const LearntCase c = GetParam();
  Open(R"([{"kind": "Dung", "at": [2, 0], "delayFire": 9}])", c.played);
  Store().SetInt(Enemy::TutorialKey(c.learntOn), 1);
  At(0).characterTriggers.back()->OnRaycastIn();
  Steps(4);
  EXPECT_EQ(scene->isShowTutorial, c.opens);
  scene->OnEndTutorial();
  EXPECT_EQ(Store().GetInt(Enemy::TutorialKey(c.played), 0), 1) << "learnt once shot through, or before";
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyTutorialLearnt,
                         ::testing::Values(LearntCase{1, 1, false}, LearntCase{1, 17, true}, LearntCase{17, 17, false},
                                           LearntCase{17, 1, true}));

TEST_F(EnemyScene, WakesWhenTheHeroAimsThenTracksHim) {
  Open(R"([{"kind": "Dung", "at": [2, 3], "delayFire": 9, "smoothTime": 0.05}])");  // above him: aims down
  Enemy& e = At(0);
  manager->mapManager->Pause(true);  // the hero aims from where he stands
  game::PlayerStateParams aim;
  aim.changeState = false;
  aim.slow = true;
  hero->characterTrigger->OnContact(aim);
  Step();
  EXPECT_TRUE(e.isStart);
  EXPECT_TRUE(e.Flip()) << "the hero is on its left";
  Steps(400);  // waking and raising the bow take 0.65 s of slowed game time
  ASSERT_TRUE(e.isTarget);
  const Vector2 aimAt = e.skeletonAnimation->BoneWorldPosition(*e.boneAim);
  EXPECT_NEAR(aimAt.x, hero->origin().x, 0.1f);
  EXPECT_NEAR(aimAt.y, hero->origin().y, 0.1f);
  // The arm of the mirrored figure points the muzzle at the aim point.
  const Vector2 shoulder = e.skeletonAnimation->BoneWorldPosition(*e.boneArm);
  const Vector2 muzzle = e.skeletonAnimation->BoneWorldPosition(*e.boneBullet);
  const Vector2 along = Vector2{muzzle.x - shoulder.x, muzzle.y - shoulder.y}.Normalized();
  const Vector2 wanted = Vector2{aimAt.x - shoulder.x, aimAt.y - shoulder.y}.Normalized();
  EXPECT_NEAR(along.x, wanted.x, 0.02f);
  EXPECT_NEAR(along.y, wanted.y, 0.02f);
}

// The hero's arrow kills a standing enemy and stays in it: as the body falls as a ragdoll the
// arrow keeps its place on the bone it went into, instead of hanging where the enemy stood.
TEST_F(EnemyScene, AStuckArrowRidesTheBoneItHit) {
  Open(R"([{"kind": "Dung", "at": [3, 0], "delayFire": 9}])");
  Enemy& e = At(0);
  game::BaseBullet* arrow = hero->currenGun->CreateBullet({0.0f, 0.9f, 0.0f}, {0.0f, 0.0f, -90.0f});
  ASSERT_NE(arrow, nullptr);
  engine::GameObject* stuck = nullptr;
  for (int i = 0; i < 30 && stuck == nullptr; ++i) {
    Step();
    for (engine::Component* c : engine::World::Current().components())
      if (c->gameObject().name() == "arrow stuck") stuck = &c->gameObject();
  }
  ASSERT_NE(stuck, nullptr) << "no arrow stuck in the enemy";
  ASSERT_TRUE(e.isDie());
  const engine::Transform* holder = stuck->transform().parent();
  ASSERT_NE(holder, nullptr) << "the arrow hangs in the air on its own";
  const engine::Bone* bone = e.skeletonAnimation->skeleton()->FindBone(holder->gameObject().name());
  ASSERT_NE(bone, nullptr) << holder->gameObject().name() << " is no bone of the enemy";
  auto onBone = [&](Vector3 world) {
    return bone->SkeletonToLocal(e.skeletonAnimation->SkeletonToWorld().Inverse()->Apply({world.x, world.y}));
  };
  const Vector3 start = stuck->transform().position();
  const Vector2 local = onBone(start);
  Steps(60);  // the ragdoll falls (there is no ground here)
  const Vector3 now = stuck->transform().position();
  EXPECT_GT(Vector3::Distance(start, now), 0.5f) << "the arrow stayed where the enemy stood";
  const Vector2 nowLocal = onBone(now);
  EXPECT_NEAR(nowLocal.x, local.x, 0.02f);
  EXPECT_NEAR(nowLocal.y, local.y, 0.02f);
}

// Broken rig tables, each next to a small valid skeleton.
class ActorRigFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          (std::string("actor_rig_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "skeletons");
    std::ofstream(dir / "skeletons" / "stick.json") << R"({"bones": [{"name": "root"},
      {"name": "body", "parent": "root", "y": 0.8, "rotation": 90, "length": 0.4},
      {"name": "head", "parent": "body", "x": 0.4}],
      "animations": [{"name": "idle", "bones": {"head": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 5}]}}}]})";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::vector<std::string> Read(const std::string& rig) {
    std::ofstream(dir / "skeletons" / "stick_rig.json") << rig;
    std::vector<std::string> faults;
    const auto read = game::ActorRig::Read(dir, "skeletons/stick_rig.json", faults);
    EXPECT_EQ(read.has_value(), faults.empty());
    return faults;
  }
  std::filesystem::path dir;
};

TEST_F(ActorRigFaults, NamesEachBrokenFieldAndReadsAGoodTable) {
  const std::string good = R"({"skeleton": "stick.json", "animations": ["idle", "", null],
    "bones": {"head": "head", "body": "body"},
    "ragdoll": {"rootBoneName": "body", "ragdollBones": ["body", "head"]},
    "hitShapes": [{"bone": "head", "size": [0.4, 0.4], "head": true}, {"bone": "body", "size": [0.4, 1], "offset": [0, -0.3]}]})";
  ASSERT_TRUE(Read(good).empty());
  struct Case {
    std::string from;
    std::string to;
    std::string fault;  // a line holding this; empty: the table reads clean
  };
  const std::string file = (dir / "skeletons" / "stick_rig.json").string();
  const Case cases[] = {
      {"stick.json", "gone.json", "gone.json"},
      {R"("idle", "")", R"("idle", "walk")", ": animations[1]: \"walk\" is not an animation of stick.json"},
      {R"("idle", "")", R"("idle", 3)", ": animations[1]: must be an animation name or null"},
      {R"("head": "head")", R"("head": "neck")", ": bones.head: \"neck\" is not a bone of stick.json"},
      {R"("rootBoneName": "body")", R"("rootBoneName": "head")", ""},
      {R"("ragdollBones": ["body", "head"])", R"("ragdollBones": ["head"])",
       ": ragdoll.rootBoneName: \"body\" is not in ragdollBones"},
      {R"("ragdollBones": ["body", "head"])", R"("ragdollBones": ["body", "tail"])",
       ": ragdoll.ragdollBones[1]: \"tail\" is not a bone of stick.json"},
      {R"("size": [0.4, 0.4])", R"("size": [0, 0.4])", ": hitShapes[0].size: must be wider and higher than 0"},
      {R"("bone": "head", "size")", R"("bone": "hand", "size")", ": hitShapes[0].bone: \"hand\" is not a bone"},
      {R"("head": true)", R"("head": 1)", ": hitShapes[0].head: must be true or false"},
      {R"("animations")", R"("animation")", ": animations: missing"},
      {R"("hitShapes": [{)", R"("hitShapes": [], "x": [{)", ": hitShapes: lists no box"},
  };
  for (const Case& c : cases) {
    std::string rig = good;
    const std::size_t at = rig.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    rig.replace(at, c.from.size(), c.to);
    const std::vector<std::string> faults = Read(rig);
    if (c.fault.empty()) {
      EXPECT_TRUE(faults.empty()) << c.to << ": " << (faults.empty() ? "" : faults.front());
      continue;
    }
    bool found = false;
    for (const std::string& f : faults) found = found || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << c.to << " gave " << (faults.empty() ? "no fault" : faults.front());
    if (c.from != "stick.json" && !faults.empty()) {
      EXPECT_EQ(faults.front().rfind(file + ": ", 0), 0u) << faults.front();
    }
  }
}

TEST_F(ActorRigFaults, EveryShippedEnemyRigReadsWithoutFault) {
  for (const char* kind : {"dung", "bay", "duday"}) {
    std::vector<std::string> faults;
    const auto rig =
        game::ActorRig::Read(SLOWSHOT_TEST_CONTENT_DIR, std::string("skeletons/enemy_") + kind + "_rig.json", faults);
    ASSERT_TRUE(rig.has_value()) << kind << ": " << faults.front();
    EXPECT_EQ(rig->animAssets.size(), 7u) << kind;
    for (const char* role : {"aim", "bullet", "head", "body", "arm", "weapon"})
      EXPECT_FALSE(rig->Bone(role).empty()) << kind << " " << role;
    EXPECT_TRUE(rig->hitShapes.front().head) << kind;
  }
}

}  // namespace
