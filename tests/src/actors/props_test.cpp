/*
 * Checks hostages, spike traps, barrels and fading scenery inside a running level with the shipped
 * hero. The Props fixture wires up the controller, camera, map and hero, and each test hangs its
 * props under one root and steps a frame so that they start. Most tests then hand an arrow record
 * or a raycast call straight to the prop, while the parameterised ones shoot a real arrow through
 * the physics. Dummy bodies record the hits and locks that props pass on. Being on screen matters
 * throughout, so props at x 30 or 40 stand for those out of view.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/actor_rig.hpp"
#include "actors/auto_hide.hpp"
#include "actors/auto_transparent.hpp"
#include "actors/bay_chong.hpp"
#include "actors/character_trigger.hpp"
#include "actors/con_tin.hpp"
#include "actors/hero_builder.hpp"
#include "actors/hero_rig.hpp"
#include "actors/player.hpp"
#include "actors/prop_builder.hpp"
#include "actors/raggedy_spine.hpp"
#include "actors/str_layer.hpp"
#include "actors/str_tag.hpp"
#include "actors/thung.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "core/splash_scene.hpp"
#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/shape_renderer.hpp"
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
using game::GameManager;
using State = GameManager::GameState;

// A body that only writes down what hits it: stands in for enemies and the boss.
class Dummy : public game::Character {
 public:
  struct Hit {
    int damge;
    Vector2 direct;
  };
  std::vector<Hit> hits;
  int locks = 0;
  int outs = 0;

  // The cast lets attack records through and drops other contacts, such as node orders. The values
  // are copied, because the record belongs to the caller.
  void Contact(game::ContactParams& contactParams) override {
    if (auto* a = dynamic_cast<AttackParams*>(&contactParams)) hits.push_back({a->damge, a->direct});
  }
  void RaycastLock() override { ++locks; }
  void RaycastOut() override { ++outs; }
};

// A dummy standing at `feet` with a hit box on the enemy layer, as an enemy's would be.
Dummy* MakeDummy(engine::Transform* parent, Vector2 feet) {
  GameObject* go = GameObject::Create("Dummy", parent);
  go->transform().SetPosition({feet.x, feet.y, 0.0f});
  // Kinematic, so the body stays at its feet position instead of falling while a test steps
  // frames.
  go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* dummy = go->AddComponent<Dummy>();
  GameObject* shape = GameObject::Create("HitShape", &go->transform());
  shape->SetLayer(engine::LayerMask::NameToLayer(game::StrLayer::Enemy));
  auto* box = shape->AddComponent<engine::BoxCollider2D>();
  // With an offset of half its height, the box stands on the feet: at y -3 it reaches from -3 to
  // -1.4, and 0.25 to either side.
  box->SetSize({0.5f, 1.6f});
  box->SetOffset({0.0f, 0.8f});
  shape->AddComponent<game::CharacterTrigger>()->character = dummy;
  return dummy;
}

// The level controller with its camera rig at the origin (the view spans about x -3..3,
// y -5.5..5.5), the shipped hero at x -2, started and standing in the Start state.
class Props : public game::test::ConfigFixture {
 protected:
  // The controller's scene, input, camera rig, map and hero are all set before the single Step
  // that starts it. Props are made later by the tests and need a frame of their own.
  Props() {
    content.LoadLevelParts();
    std::string error;
    EXPECT_TRUE(engine::PhysicsLayers::Load(error)) << error;
    engine::Screen::SetSize(540, 960);
    LiveProfileAtLevel(1);
    // The key lives in the device store and not in the scene, so one left by an earlier test would
    // keep the trap's tutorial from showing.
    engine::DeviceStore::Get().DeleteKey(game::BayChong::kTutorialKey);
    game::SplashScene::NeverDie = false;
    scene = GameObject::Create("GameScene")->AddComponent<game::GameScene>();
    level = GameObject::Create("GameManager")->AddComponent<GameManager>();
    level->gameScene = scene;
    level->inputManager = level->gameObject().AddComponent<game::InputManager>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->SetOrthographicSize(5.5f);
    auto* rig = camera->AddComponent<game::CameraManager>();
    rig->cam = lens;
    rig->controller = camera->AddComponent<engine::CameraController2D>();
    level->cameraManager = rig;
    auto* maps = GameObject::Create("MapManager")->AddComponent<game::MapManager>();
    std::vector<std::string> faults;
    // The path begins at (-2, -3), where the hero is built, and runs level to x 40, so his feet
    // and the props' feet share the height -3.
    maps->chapters = {
        {"test", "", {*game::LevelData::Parse(R"({"id": 1, "paths": [[[-2, -3], [40, -3]]]})", "t.json", faults)}, std::nullopt}};
    level->mapManager = maps;
    std::optional<game::HeroRig> heroRig = game::HeroRig::Load("skeletons/hero_rig.json", error);
    EXPECT_TRUE(heroRig.has_value()) << error;
    if (heroRig) hero = game::HeroBuilder::Build(*heroRig, {-2.0f, -3.0f, 0.0f});
    level->player = hero;
    root = GameObject::Create("Props");
    Step();
    // The level stays in Start, where the camera rig is not driven: measure its view once.
    rig->OnUpdate();
  }

  static game::ActorRig HostageRig() {
    std::string error;
    std::optional<game::ActorRig> rig = game::ActorRig::Load("skeletons/hostage_rig.json", error);
    EXPECT_TRUE(rig.has_value()) << error;
    // On a load failure the error is already recorded, and the default rig only lets the call
    // return.
    return rig.value_or(game::ActorRig{});
  }
  game::ConTin* MakeHostage(Vector2 feet, bool flip = false) {
    game::ConTin* hostage = game::ConTin::Create(HostageRig(), root->transform(), feet, flip);
    Step();  // it starts: initialised, idle, joins the update list at the end of the frame
    return hostage;
  }
  // Builds the record an arrow would deliver, with damage 1 and by default a heading to the right.
  // It moves nothing; tests hand it to a prop themselves.
  static AttackParams Arrow(Vector2 at, Vector2 heading = {1.0f, 0.0f}) {
    AttackParams a;
    a.damge = 1;
    a.local = at;
    a.direct = heading;
    return a;
  }
  // Counts over everything requested so far, so a test that may start with earlier entries takes a
  // count first and compares the difference.
  static int Count(const std::vector<std::string>& list, const std::string& name) {
    return static_cast<int>(std::count(list.begin(), list.end(), name));
  }
  static int Sounds(const std::string& name) { return Count(game::AudioManager::Instance()->requestedSounds(), name); }
  static int Effects(const std::string& name) {
    const auto& r = game::FxManager::Instance()->requests();
    return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const auto& q) { return q.name == name; }));
  }

  // Declared before the fixture's other members, so it is ready when the constructor body loads
  // the level parts and is destroyed after them.
  testing_support::InstalledContent content;
  game::GameScene* scene = nullptr;
  GameManager* level = nullptr;
  game::Player* hero = nullptr;
  GameObject* root = nullptr;
};

// ---- hostages

TEST_F(Props, AnArrowThroughAHostageLosesTheLevelAndTheHeroLives) {
  game::ConTin* hostage = MakeHostage({1.0f, -3.0f});
  ASSERT_TRUE(hostage->isInit());
  const int bloodBefore = Effects("blood");
  // The hit goes through the hostage's own shape, which proves that the trigger is linked to its
  // character; other tests call Contact directly.
  auto* shape = hostage->gameObject().GetComponentInChildren<game::CharacterTrigger>();
  ASSERT_NE(shape, nullptr);
  AttackParams arrow = Arrow({1.0f, -2.0f});
  shape->OnContact(arrow);
  EXPECT_TRUE(hostage->isDie());
  Step();
  EXPECT_EQ(level->State(), State::Lose);
  ASSERT_NE(hero, nullptr);
  EXPECT_FALSE(hero->isDie());
  EXPECT_EQ(Effects("blood"), bloodBefore + 1);
  EXPECT_TRUE(hostage->raggedySpine->IsDie);

  // Dead already: a second arrow changes nothing more.
  shape->OnContact(arrow);
  EXPECT_EQ(Effects("blood"), bloodBefore + 1);
}

TEST_F(Props, AHostageIgnoresOrdersAndHitsOffScreen) {
  struct Case {
    const char* what;
    Vector2 feet;
    bool attack;
  };
  const Case cases[] = {
      {"an order, not a hit", {1.0f, -3.0f}, false},
      {"a hit off screen", {30.0f, -3.0f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::ConTin* hostage = MakeHostage(c.feet);
    AttackParams arrow = Arrow({c.feet.x, c.feet.y + 1.0f});
    game::PlayerStateParams order;
    // Casting one branch to the base gives both the same type, so the reference binds to the
    // chosen record itself. A copy of the base would lose the kind of contact that the hostage has
    // to recognise.
    game::ContactParams& record = c.attack ? static_cast<game::ContactParams&>(arrow) : order;
    hostage->Contact(record);
    Step();
    EXPECT_FALSE(hostage->isDie());
    EXPECT_NE(level->State(), State::Lose);
  }
}

TEST_F(Props, AHostageCallsForHelpOnceTheHeroAimsAndFacesAsPlaced) {
  game::ConTin* plain = MakeHostage({1.0f, -3.0f});
  game::ConTin* flipped = MakeHostage({2.0f, -3.0f}, true);
  // Facing is kept in the sign of the x scale, negative when placed flipped.
  EXPECT_GT(plain->transform().localScale().x, 0.0f);
  EXPECT_LT(flipped->transform().localScale().x, 0.0f);
  level->ChangeState(State::Running);
  Steps(2);
  EXPECT_FALSE(plain->isHelp);
  game::PlayerStateParams slow;
  // The order leaves the hero's animation alone and only starts slow motion and shows the aim
  // line, which is what the hostage reacts to.
  slow.changeState = false;
  slow.slow = true;
  slow.enableGunLine = true;
  hero->characterTrigger->OnContact(slow);
  Steps(2);
  ASSERT_TRUE(hero->isSlow());
  EXPECT_TRUE(plain->isHelp);
  const engine::TrackEntry* body = plain->skeletonAnimation->state()->GetCurrent(0);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->animationName(), "help");
}

TEST_F(Props, TheReviveStandsAHostageBackWhereItStarted) {
  game::ConTin* hostage = MakeHostage({1.0f, -3.0f});
  AttackParams arrow = Arrow({1.0f, -2.0f});
  hostage->Contact(arrow);
  Step();
  // The revive point is x 0 but the hostage belongs at x 1, so the position checks below tell its
  // own place from the hero's.
  hostage->IReborn({0.0f, -3.0f, 0.0f});
  // A second past the move, blended back and Init again.
  Steps(90);
  EXPECT_FALSE(hostage->isDie());
  EXPECT_FALSE(hostage->isHelp);
  EXPECT_NEAR(hostage->transform().position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(hostage->transform().position().y, -3.0f, 1e-3f);
  const auto& list = level->updateList;
  // Starting again joins the update list again. Exactly one entry must remain, as a second would
  // update the hostage twice a frame.
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == hostage; }), 1);
}

// ---- spike traps

TEST_F(Props, AFallingSpikeKillsBothBodiesUnderItOnceEach) {
  // The two boxes span x 0.35 to 0.85 and 1.15 to 1.65, either side of the trap at x 1, so a
  // single fall has to strike both.
  Dummy* left = MakeDummy(&root->transform(), {0.6f, -3.0f});
  Dummy* right = MakeDummy(&root->transform(), {1.4f, -3.0f});
  game::BayChong* trap = game::BayChong::Create(root->transform(), {1.0f, 1.0f}, 1.5f);
  trap->characters = {left, right};
  Step();
  const int falls = Sounds("Bay_Chong_Roi");
  AttackParams arrow = Arrow({1.0f, -0.8f});
  trap->OnContact(arrow);
  EXPECT_TRUE(trap->isDone);
  EXPECT_EQ(Sounds("Ban_Tru_Bay_Chong"), 1);
  // A second and a half is long enough for the spike to pass through both boxes, and each body
  // must still record a single hit.
  Steps(90);
  for (Dummy* d : {left, right}) {
    ASSERT_EQ(d->hits.size(), 1u);
    EXPECT_EQ(d->hits[0].damge, 10);
    // The hit pushes straight down with length 1, whichever side of the spike the body stands on.
    EXPECT_NEAR(d->hits[0].direct.x, 0.0f, 1e-5f);
    EXPECT_NEAR(d->hits[0].direct.y, -1.0f, 1e-5f);
  }
  // There is no ground in this test, so the two sounds come from the two bodies, one for each.
  EXPECT_EQ(Sounds("Bay_Chong_Roi") - falls, 2);

  // Released: another arrow, a lock or a leave does nothing.
  trap->OnContact(arrow);
  // Once released, the trap no longer passes raycast calls on, so the counts of the body it lists
  // stay at zero.
  trap->OnRaycastLock();
  trap->OnRaycastOut();
  EXPECT_EQ(Sounds("Ban_Tru_Bay_Chong"), 1);
  EXPECT_EQ(left->locks + left->outs, 0);
}

TEST_F(Props, AFallenSpikeLiesWhereItFellWhileTheHeroRunsThroughIt) {
  // Solid ground along the hero's path, the trap over it just ahead of him, and a body further on.
  GameObject* ground = GameObject::Create("Ground", &root->transform());
  // The box is one unit high around y -3.5, so its top is at -3, level with the path, and it
  // reaches from x -5 to 35.
  ground->transform().SetPosition({15.0f, -3.5f, 0.0f});
  ground->AddComponent<engine::BoxCollider2D>()->SetSize({40.0f, 1.0f});
  Dummy* ahead = MakeDummy(&root->transform(), {3.0f, -3.0f});
  game::BayChong* trap = game::BayChong::Create(root->transform(), {0.0f, 0.0f}, 1.5f);
  Step();
  AttackParams arrow = Arrow({0.0f, -1.8f});
  trap->OnContact(arrow);
  Steps(60);
  // Taken after a second, when the spike has landed; any later sideways movement can only come
  // from the hero running through it.
  const Vector3 fallen = trap->objBayChong->transform().position();
  ASSERT_LT(fallen.y, -2.0f) << "it came to rest on the ground";
  level->ChangeState(State::Running);
  Steps(120);
  // Makes the next checks meaningful: he has to have crossed the spike at x 0 and the body at x 3
  // for either to have been pushed or struck.
  ASSERT_GT(hero->transform().position().x, 3.5f) << "the hero ran past the spike and the body";
  EXPECT_NEAR(trap->objBayChong->transform().position().x, fallen.x, 0.05f);
  EXPECT_TRUE(ahead->hits.empty()) << "a spike shoved along strikes what it is pushed into";
}

TEST_F(Props, ATrapPassesLocksOnWhileArmedAndOnScreenOnly) {
  Dummy* under = MakeDummy(&root->transform(), {1.0f, -3.0f});
  game::BayChong* near = game::BayChong::Create(root->transform(), {1.0f, 1.0f});
  game::BayChong* far = game::BayChong::Create(root->transform(), {40.0f, 1.0f});
  // The null entry stands for a listed body that no longer exists, and the trap has to step over
  // it. Both traps list the same dummy, so a lock or leave passed on by the far one would raise
  // the counts.
  near->characters = {under, nullptr};
  far->characters = {under};
  Step();
  near->OnRaycastLock();
  near->OnRaycastOut();
  near->OnRaycastIn();  // entering is not passed on
  far->OnRaycastLock();
  AttackParams arrow = Arrow({40.0f, -0.5f});
  far->OnContact(arrow);
  EXPECT_EQ(under->locks, 1);
  EXPECT_EQ(under->outs, 1);
  EXPECT_FALSE(far->isDone);
}

TEST_F(Props, TheReviveRearmsATrapAtOrBeyondItsPoint) {
  struct Case {
    float reviveX;
    bool rearmed;
  };
  // With the trap at x 1, a revive at exactly 1 rearms it and one at 1.01 leaves it fallen, since
  // the hero is already past.
  const Case cases[] = {{0.0f, true}, {1.0f, true}, {1.01f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reviveX);
    game::BayChong* trap = game::BayChong::Create(root->transform(), {1.0f, 1.0f});
    Step();
    const Vector3 hung = trap->objBayChong->transform().localPosition();
    AttackParams arrow = Arrow({1.0f, -0.5f});
    trap->OnContact(arrow);
    Steps(20);
    // Confirms that the block really dropped by more than half a unit; otherwise a trap that had
    // not moved would look rearmed.
    ASSERT_LT(trap->objBayChong->transform().localPosition().y, hung.y - 0.5f);
    trap->IReborn({c.reviveX, -3.0f, 0.0f});
    Steps(70);
    EXPECT_EQ(!trap->isDone, c.rearmed);
    const auto* body = trap->objBayChong->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    // Kinematic means the block hangs still again. A trap that was not rearmed keeps its falling
    // body.
    EXPECT_EQ(body->isKinematic(), c.rearmed);
    if (c.rearmed) {
      EXPECT_NEAR(trap->objBayChong->transform().localPosition().y, hung.y, 1e-3f);
    }
    // Removed with a frame to finish, so the next case starts without a second trap in the same
    // place.
    GameObject::Destroy(&trap->gameObject());
    Step();
  }
}

TEST_F(Props, TheTrapTutorialShowsOnItsLevelOncePerDevice) {
  struct Case {
    const char* what;
    int level;
    bool clearKeyFirst;
    bool shown;
  };
  // In order: each case sees the device key the one before left.
  const Case cases[] = {
      {"another level", 19, false, false},
      {"its level, first time", 20, false, true},
      {"its level again", 20, false, false},
      {"its level after the key is cleared", 20, true, true},
  };
  game::BayChong* trap = game::BayChong::Create(root->transform(), {1.0f, 1.0f});
  Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same trap serves all the cases; only the profile's level and the device key change
    // between them.
    SetLevel(c.level);
    if (c.clearKeyFirst) engine::DeviceStore::Get().DeleteKey(game::BayChong::kTutorialKey);
    // Takes down the overlay of the previous case, so the flag read below can only come from this
    // crossing.
    scene->OnEndTutorial();
    trap->OnRaycastIn();
    EXPECT_EQ(scene->isShowTutorial, c.shown);
    if (c.shown) {
      EXPECT_EQ(scene->tutorialHint, game::BayChong::kTutorialHint);
    }
    // The key reads 1 after each crossing on level 20, whether it was set now or earlier. On level
    // 19 it stays 0, as the constructor cleared it and that case runs first.
    EXPECT_EQ(engine::DeviceStore::Get().GetInt(game::BayChong::kTutorialKey, 0), c.level == 20 ? 1 : 0);
  }
  scene->OnEndTutorial();
}

// ---- barrels

TEST_F(Props, ABarrelBlastHitsEveryListedBodyAwayFromItAndIsGone) {
  Dummy* boss = MakeDummy(&root->transform(), {2.0f, -3.0f});
  Dummy* enemy = MakeDummy(&root->transform(), {-1.0f, -2.0f});
  game::Thung* barrel = game::Thung::Create(root->transform(), {0.5f, -3.0f});
  // The empty entry in the middle must not stop the blast from reaching the body listed after it.
  barrel->characters = {boss, nullptr, enemy};
  Step();
  AttackParams arrow = Arrow({0.5f, -2.5f});
  barrel->OnContact(arrow);
  const struct {
    Dummy* body;
    Vector2 direct;
  } expected[] = {{boss, {1.5f, 0.0f}}, {enemy, {-1.5f, 1.0f}}};
  for (const auto& e : expected) {
    ASSERT_EQ(e.body->hits.size(), 1u);
    EXPECT_EQ(e.body->hits[0].damge, 1);
    EXPECT_NEAR(e.body->hits[0].direct.x, e.direct.x, 1e-5f);
    EXPECT_NEAR(e.body->hits[0].direct.y, e.direct.y, 1e-5f);
  }
  EXPECT_FALSE(barrel->gameObject().activeSelf());
  EXPECT_EQ(Sounds("Bom_No"), 1);
  EXPECT_EQ(Effects("barrel-explosion"), 1);
}

TEST_F(Props, ABarrelListingAHostageLosesTheLevel) {
  game::ConTin* hostage = MakeHostage({1.5f, -3.0f});
  game::Thung* barrel = game::Thung::Create(root->transform(), {0.5f, -3.0f});
  barrel->characters = {hostage};
  Step();
  AttackParams arrow = Arrow({0.5f, -2.5f});
  barrel->OnContact(arrow);
  // The blast kills the hostage through the same path as an arrow, and the lost level is read
  // after a frame.
  Step();
  EXPECT_TRUE(hostage->isDie());
  EXPECT_EQ(level->State(), State::Lose);
}

TEST_F(Props, ABarrelOffScreenIgnoresHitsAndLocks) {
  Dummy* enemy = MakeDummy(&root->transform(), {30.0f, -3.0f});
  game::Thung* barrel = game::Thung::Create(root->transform(), {30.5f, -3.0f});
  // The listed enemy is off screen as well, so an empty hit list shows that the barrel itself
  // stayed quiet.
  barrel->characters = {enemy};
  Step();
  AttackParams arrow = Arrow({30.5f, -2.5f});
  barrel->OnContact(arrow);
  barrel->OnRaycastLock();
  EXPECT_TRUE(barrel->gameObject().activeSelf());
  EXPECT_TRUE(enemy->hits.empty());
  EXPECT_EQ(enemy->locks, 0);
}

TEST_F(Props, TheReviveStandsABarrelBackOnlyAtOrBeyondIt) {
  struct Case {
    float reviveX;
    bool back;
  };
  // With the barrel at x 0.5, a revive at 0.5 restores it, while 0.51 is past it and leaves it
  // gone.
  const Case cases[] = {{-1.0f, true}, {0.5f, true}, {0.51f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reviveX);
    Dummy* enemy = MakeDummy(&root->transform(), {1.5f, -3.0f});
    game::Thung* barrel = game::Thung::Create(root->transform(), {0.5f, -3.0f});
    barrel->characters = {enemy};
    Step();
    AttackParams arrow = Arrow({0.5f, -2.5f});
    barrel->OnContact(arrow);
    barrel->IReborn({c.reviveX, -3.0f, 0.0f});
    EXPECT_EQ(barrel->gameObject().activeSelf(), c.back);
    // Back: it blows up again.
    barrel->OnContact(arrow);
    // The first blast gave one hit. A restored barrel takes the second arrow and makes it two; one
    // that stayed gone ignores the arrow.
    EXPECT_EQ(enemy->hits.size(), c.back ? 2u : 1u);
    GameObject::Destroy(&barrel->gameObject());
    GameObject::Destroy(&enemy->gameObject());
    Step();
  }
}

TEST_F(Props, TheBarrelTutorialShowsOnceOnItsLevel) {
  struct Case {
    int level;
    int crossings;
    bool shown;
  };
  // Level 6 is the one that teaches. The case with two crossings expects a single showing, because
  // the first one uses it up.
  const Case cases[] = {{5, 1, false}, {6, 1, true}, {6, 2, true}, {7, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Cleared for each case, since the level 6 cases leave the tutorial learnt and would silence
    // the next.
    engine::DeviceStore::Get().DeleteKey(game::Thung::kTutorialKey);
    SetLevel(c.level);
    game::Thung* barrel = game::Thung::Create(root->transform(), {0.5f, -3.0f});
    Step();
    int shows = 0;
    for (int i = 0; i < c.crossings; ++i) {
      // Ends what the last crossing showed, so that shows counts new overlays and not one that
      // stayed up.
      scene->OnEndTutorial();
      barrel->OnRaycastIn();
      shows += scene->isShowTutorial ? 1 : 0;
      if (scene->isShowTutorial) {
        EXPECT_EQ(scene->tutorialHint, game::Thung::kTutorialHint);
      }
    }
    EXPECT_EQ(shows, c.shown ? 1 : 0);
    EXPECT_EQ(barrel->isShowTutorial, c.shown);
    // Ending the overlay comes before the check, which then finds the tutorial learnt exactly
    // where it was shown.
    scene->OnEndTutorial();
    EXPECT_EQ(game::GameScene::IsTutorialLearnt(game::Thung::kTutorialKey), c.shown);
    GameObject::Destroy(&barrel->gameObject());
    Step();
  }
  // Once the player shot through it, the barrel of the next attempt does not teach it again.
  SetLevel(6);
  game::Thung* first = game::Thung::Create(root->transform(), {0.5f, -3.0f});
  Step();
  first->OnRaycastIn();
  ASSERT_TRUE(scene->isShowTutorial);
  scene->OnEndTutorial();
  GameObject::Destroy(&first->gameObject());
  game::Thung* next = game::Thung::Create(root->transform(), {0.5f, -3.0f});
  Step();
  next->OnRaycastIn();
  EXPECT_FALSE(scene->isShowTutorial);
}

// ---- the hero's arrows

enum class Prop { Hostage, Barrel, Trap };
// The text in what also becomes the test's name suffix, so it must be unique and made of letters,
// digits or underscores.
struct ArrowCase {
  const char* what;
  Prop prop;
  float arrowY;  // the arrow leaves x -1 heading right at this height
};
// The heights aim at different parts: with feet at -3, the hostage is met 1 unit up for the body
// and 1.55 for the head, and the barrel 0.4 above its base.
const ArrowCase kArrowCases[] = {
    {"HostageBody", Prop::Hostage, -2.0f},
    {"HostageHead", Prop::Hostage, -1.45f},
    {"Barrel", Prop::Barrel, -2.6f},
    {"TrapBlock", Prop::Trap, -0.8f},
};

// A real arrow of the hero's bow, through the physics: each case on a fresh level.
class PropsArrow : public Props, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(PropsArrow, TheHerosArrowSetsOffWhatItFliesInto) {
  const ArrowCase& c = GetParam();
  // Just one of the three pointers is set in each case, and the checks at the end run for that one
  // alone.
  game::ConTin* hostage = c.prop == Prop::Hostage ? MakeHostage({2.0f, -3.0f}) : nullptr;
  game::Thung* barrel = c.prop == Prop::Barrel ? game::Thung::Create(root->transform(), {2.0f, -3.0f}) : nullptr;
  game::BayChong* trap = c.prop == Prop::Trap ? game::BayChong::Create(root->transform(), {2.0f, 1.0f}) : nullptr;
  Step();
  ASSERT_NE(hero->currenGun.Get(), nullptr);
  // An arrow points along its up axis: turned -90 degrees it heads right.
  ASSERT_NE(hero->currenGun->CreateBullet({-1.0f, c.arrowY, 0.0f}, {0.0f, 0.0f, -90.0f}), nullptr);
  EXPECT_EQ(level->arrowsFired, 1);
  // The arrow starts about three units from the prop and has a third of a second to reach it.
  Steps(20);
  if (hostage != nullptr) {
    EXPECT_TRUE(hostage->isDie());
    EXPECT_EQ(level->State(), State::Lose);
    EXPECT_FALSE(hero->isDie());
  }
  if (barrel != nullptr) {
    EXPECT_FALSE(barrel->gameObject().activeSelf());
  }
  if (trap != nullptr) {
    EXPECT_TRUE(trap->isDone);
  }
}

INSTANTIATE_TEST_SUITE_P(Props, PropsArrow, ::testing::ValuesIn(kArrowCases),
                         [](const ::testing::TestParamInfo<ArrowCase>& p) { return p.param.what; });

// ---- placement from the level file

TEST_F(Props, PlaceBuildsPropsAndLinksTheBodiesTheirSettingsName) {
  std::vector<std::string> faults;
  const std::optional<game::LevelData> file = game::LevelData::Parse(R"({
    "id": 1, "conTinNum": 1, "paths": [[[-2, -3], [40, -3]]],
    "enemies": [{"kind": "Dung", "at": [1, -3]}, {"kind": "Dung", "at": [2, -3]}, {"kind": "Dung", "at": [9, -3]}],
    "boss": {"kind": "Normal", "at": [12, -3]},
    "hostages": [{"at": [-1, -3], "flip": true}],
    "spikeTraps": [{"at": [1.5, 0], "chain": 2, "radius": 0.6}],
    "barrels": [{"at": [8, -3], "enemies": [2], "hostages": [0], "boss": true}]
  })",
                                                                     "p.json", faults);
  ASSERT_TRUE(file.has_value()) << faults.front();
  // The enemies and the boss, as their builders would have left them under the map.
  std::vector<Dummy*> bodies;
  // The index in this list is what the checks use: 0 to 2 are the enemies in file order and 3 is
  // the boss. Each stands exactly where the file puts it, so the builder can match bodies to
  // entries.
  for (const Vector2 at : {Vector2{1, -3}, Vector2{2, -3}, Vector2{9, -3}, Vector2{12, -3}})
    bodies.push_back(MakeDummy(&root->transform(), at));
  game::PropBuilder::Place(*file, root->transform());

  const auto hostages = root->GetComponentsInChildren<game::ConTin>();
  ASSERT_EQ(hostages.size(), 1u);
  EXPECT_TRUE(hostages[0]->flip);
  const auto traps = root->GetComponentsInChildren<game::BayChong>();
  ASSERT_EQ(traps.size(), 1u);
  // Hung at y 0 on a chain of 2, the block has its top at -2 and its centre half a block lower.
  EXPECT_NEAR(traps[0]->objBayChong->transform().position().y, -2.0f - game::BayChong::kBlockHeight * 0.5f, 1e-4f);
  const auto barrels = root->GetComponentsInChildren<game::Thung>();
  ASSERT_EQ(barrels.size(), 1u);

  // Turns the references into plain pointers, so the whole list, order included, can be compared
  // in one check.
  const auto linked = [](const std::vector<engine::Ref<game::Character>>& list) {
    std::vector<const game::Character*> out;
    for (const auto& r : list) out.push_back(r.Get());
    return out;
  };
  // The trap at x 1.5 with radius 0.6 reaches from 0.9 to 2.1, which takes in the bodies at 1 and
  // 2 and leaves out those at 9 and 12.
  EXPECT_EQ(linked(traps[0]->characters), (std::vector<const game::Character*>{bodies[0], bodies[1]}));
  // The barrel links by name and not by distance: enemy 2, hostage 0 and the boss, in that order,
  // although the hostage stands nine units away.
  EXPECT_EQ(linked(barrels[0]->characters), (std::vector<const game::Character*>{bodies[2], hostages[0], bodies[3]}));
}

// ---- scenery

TEST_F(Props, SceneryTurnsSeeThroughOnlyForTheHero) {
  GameObject* tree = GameObject::Create("Tree");
  auto* shape = tree->AddComponent<engine::ShapeRenderer>();
  shape->SetColor(engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
  auto* see = tree->AddComponent<game::AutoTransparent>();
  GameObject* other = GameObject::Create("Other");
  // A collider with another tag must leave the tree opaque, so it is tried before the hero's box.
  other->SetTag(game::StrTag::Enemy);
  auto* otherBox = other->AddComponent<engine::BoxCollider2D>();
  Step();
  auto* heroBox = hero->characterTrigger->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(heroBox, nullptr);
  see->OnTriggerEnter2D(*otherBox);
  EXPECT_FLOAT_EQ(shape->color().a, 1.0f);
  see->OnTriggerEnter2D(*heroBox);
  EXPECT_FLOAT_EQ(shape->color().a, 0.5f);
  // Green is read to show that only the alpha changes and the colour itself is kept.
  EXPECT_FLOAT_EQ(shape->color().g, 0.4f);
  see->OnTriggerExit2D(*heroBox);
  EXPECT_FLOAT_EQ(shape->color().a, 1.0f);
}

TEST_F(Props, AutoHideFadesAfterItsDelayAndRemovesAtItsTime) {
  struct Case {
    const char* what;
    bool skip;
    int frames;
    float alpha;  // after `frames` frames of 1/60 s
    bool gone;
  };
  // Delay 0.5 s, removal at 1 s; alpha falls by 1 a second after the delay: at 0.75 s it is
  // 0.75, at 62 frames (1.033 s) 0.467.
  const Case cases[] = {
      {"in the delay", false, 20, 1.0f, false},
      {"fading", false, 45, 0.75f, false},
      {"removed", false, 62, 0.0f, true},
      {"kept when asked", true, 62, 0.467f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* debris = GameObject::Create("Debris");
    auto* shape = debris->AddComponent<engine::ShapeRenderer>();
    auto* hide = debris->AddComponent<game::AutoHide>();
    hide->rend = shape;
    hide->delayAlpha = 0.5f;
    hide->timeHide = 1.0f;
    hide->skipAutoHide = c.skip;
    // This reference turns null once the object is destroyed, so it can be asked safely after the
    // fade, when the raw pointers may no longer be used.
    engine::Ref<GameObject> alive(debris);
    Steps(c.frames);
    EXPECT_EQ(alive.Get() == nullptr, c.gone);
    // The renderer goes with its object, so its colour is read only while the debris still exists.
    if (!c.gone) {
      EXPECT_NEAR(shape->color().a, c.alpha, 0.02f);
    }
    // Debris that was not removed by itself is cleared away here, so it does not go on fading into
    // the next case.
    if (alive.Get() != nullptr) GameObject::Destroy(debris);
    Step();
  }
}

}  // namespace
