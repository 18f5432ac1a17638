/*
 * Drives the hero through whole frames of a small level and checks what he plays, shoots, suffers
 * and recovers from. The Hero fixture wires a game scene, level controller, input, camera rig and
 * one-path map around a hero built from a tiny rig, then steps one frame so that the controller
 * starts him. Tests move the level to Running, send node orders or hits through his contact
 * shapes, queue pointer events, and step frames before reading animation tracks, gun capacity,
 * sounds and effects. The second fixture builds the shipped hero without a level controller, so
 * its test has to initialise and update him by hand. Sound and effect lists grow during a test, so
 * checks compare against a count taken beforehand.
 */
#include "actors/character_trigger.hpp"
#include "actors/player.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/character_trigger.hpp"
#include "actors/hero_builder.hpp"
#include "actors/hero_rig.hpp"
#include "actors/player_gun_line.hpp"
#include "actors/raggedy_spine.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "core/splash_scene.hpp"
#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/platform/log_capture.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "engine/skeleton/skeleton_json.hpp"
#include "fx/fx_manager.hpp"
#include "level/camera_manager.hpp"
#include "level/map_manager.hpp"
#include "level/node_map.hpp"
#include "tests/src/config/config_fixture.hpp"
#include "weapons/base_gun.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::GameManager;
using game::PlayerStateParams;
using S = game::PlayerEState;
using State = GameManager::GameState;

// A small hero rig on the test figure: a few states, two outfits, a bow and an automatic weapon.
game::HeroRig MiniRig() {
  // The rig is deliberately incomplete: outfits and weapons that tests ask for but that are not
  // listed here exercise the lookup failures, so adding entries can change what those tests prove.
  game::HeroRig rig;
  std::string error;
  rig.skeletonData =
      engine::SkeletonJson::Load(std::string(SLOWSHOT_TEST_FIXTURE_DIR) + "/skeletons/mini_hero.json", error);
  EXPECT_NE(rig.skeletonData, nullptr) << error;
  // Each state gets an empty name first, so the states left out of the table below have no
  // animation instead of an index past the end of the list.
  rig.animAssets.assign(game::HeroRig::kAnimationCount, "");
  // Two states share "flight", and Idle2 is the state that plays "dead". The state's numeric value
  // is the index into animAssets.
  const std::pair<S, const char*> table[] = {
      {S::Idle, "idle"},          {S::Run, "run"},
      {S::Attack, "attack"},      {S::Idle2, "dead"},
      {S::Reload, "thay-ten"},    {S::Jumplv1_1_1, "take-off"},
      {S::Jumplv1_1_2, "flight"}, {S::Jumplv1_1_3, "landing"},
      {S::JumpLv7_1_3, "bounce"}, {S::JumpLv7_1_4, "flight"},
      {S::JumpLv12_2, "slide"},
  };
  for (const auto& [state, name] : table) rig.animAssets[static_cast<std::size_t>(state)] = name;
  rig.listPlayerOutfit = {{"plain", game::ItemID::OUTFIT_CLASSIC_WARRIOR},
                          {"red", game::ItemID::OUTFIT_CLASSIC_JUSTICE_WARRIOR}};
  rig.listSpineWeapon = {{"bow", game::ItemID::WEAPON_SINGLE_STEEL_BOW, {{"bow", "bow_a"}}},
                         {"machine", game::ItemID::WEAPON_AUTOMATIC_TERMINATOR, {{"bow", "bow_b"}}}};
  rig.strBoneGun1 = "gun1";
  rig.strBoneGun2 = "gun2";
  rig.strBoneOrigin = "origin";
  rig.strBoneHead = "arm";
  rig.strBoneBody = "body";
  rig.ragdoll.rootBoneName = "body";
  rig.ragdoll.ragdollBones = {"body", "arm"};
  return rig;
}

// The level controller, its camera rig and a one-path map, with the hero built from the mini
// rig, started and standing in the Start state.
class Hero : public game::test::ConfigFixture {
 protected:
  // Order matters here: the physics layers and screen size are set before any object is made, and
  // scene, input, camera rig, map and hero are all attached to the controller before the first
  // Step starts it.
  Hero() {
    std::string error;
    EXPECT_TRUE(engine::PhysicsLayers::Load(error)) << error;
    engine::Screen::SetSize(540, 960);
    LiveProfileAtLevel(1);
    // The flag is static and so outlives a test; it is cleared here so that a test which set it
    // and stopped early cannot make this hero invulnerable.
    game::SplashScene::NeverDie = false;
    scene = GameObject::Create("GameScene")->AddComponent<game::GameScene>();
    level = GameObject::Create("GameManager")->AddComponent<GameManager>();
    level->gameScene = scene;
    input = level->gameObject().AddComponent<game::InputManager>();
    level->inputManager = input;
    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->SetOrthographicSize(5.5f);
    follow = camera->AddComponent<engine::CameraController2D>();
    auto* rig = camera->AddComponent<game::CameraManager>();
    rig->cam = lens;
    rig->controller = follow;
    level->cameraManager = rig;
    auto* maps = GameObject::Create("MapManager")->AddComponent<game::MapManager>();
    std::vector<std::string> faults;
    // One chapter with one level, whose single path runs straight from x 0 to x 40 at height 0.
    // The hero is built at its first point, and the length leaves him room to run during the
    // longer tests.
    maps->chapters = {
        {"test", "", {*game::LevelData::Parse(R"({"id": 1, "paths": [[[0, 0], [40, 0]]]})", "t.json", faults)}, std::nullopt}};
    level->mapManager = maps;
    hero = game::HeroBuilder::Build(MiniRig(), {0.0f, 0.0f, 0.0f});
    level->player = hero;
    Step();  // the controller starts: the hero is initialised and the level waits for a tap
  }

  // The extra frame lets the new state reach the hero: after it, track 0 shows "run" instead of
  // "idle".
  void Run() {
    level->ChangeState(State::Running);
    Step();
  }
  // A path node's order, as the hero's hit shape hands it on.
  void Order(const PlayerStateParams& order) {
    // The parameter is const so that callers can pass a temporary such as Node(S::Run); the copy
    // gives the trigger a record of its own that it may modify.
    PlayerStateParams copy = order;
    hero->characterTrigger->OnContact(copy);
  }
  // Fields not named here keep their defaults, so sending a bare Node also turns flip, slow motion
  // and the aim line off again. Tests use that to undo an earlier order.
  static PlayerStateParams Node(S state, int track = 0, bool changeState = true) {
    PlayerStateParams p;
    p.state = static_cast<std::int32_t>(state);
    p.trackState = track;
    p.changeState = changeState;
    return p;
  }
  engine::AnimationState& Anim() { return *hero->skeletonAnimation->state(); }
  // Tells three cases apart: "" when the track holds nothing, "<empty>" when an empty animation
  // occupies it, and otherwise the animation's name. A cleared track and one blended to empty
  // would look alike without this.
  std::string Playing(int track) {
    const engine::TrackEntry* e = Anim().GetCurrent(track);
    return e == nullptr ? "" : e->IsEmptyAnimation() ? "<empty>" : e->animationName();
  }
  game::BaseGun& Gun() { return *hero->currenGun; }
  // Counts the whole request list, so callers subtract the count they took before the action.
  int Smokes() const {
    const auto& r = game::FxManager::Instance()->requests();
    return static_cast<int>(std::count_if(r.begin(), r.end(), [](const auto& q) { return q.name == "smoke"; }));
  }
  std::vector<std::string> SoundsSince(std::size_t before) const {
    const auto& played = game::AudioManager::Instance()->requestedSounds();
    // The min keeps the start inside the list. With before 5 and only 3 sounds recorded, the range
    // starts at 3, which is the end, and the result is empty.
    return {played.begin() + static_cast<std::ptrdiff_t>(std::min(before, played.size())), played.end()};
  }
  // Only queues the event; the game sees it in the next Step. Calling Hold(true) and Hold(false)
  // before one Step makes a tap that begins and ends within a single frame.
  void Hold(bool down) {
    if (down) {
      engine.input().QueuePointerDown({270, 300});
    } else {
      engine.input().QueuePointerUp({270, 300});
    }
  }

  game::GameScene* scene = nullptr;
  GameManager* level = nullptr;
  game::InputManager* input = nullptr;
  engine::CameraController2D* follow = nullptr;
  game::Player* hero = nullptr;
};

TEST_F(Hero, StartsIdleWithAFullMagazineAndTheAimLineHidden) {
  EXPECT_EQ(level->State(), State::Start);
  EXPECT_TRUE(hero->isInit());
  EXPECT_EQ(Playing(0), "idle");
  ASSERT_NE(hero->currenGun.Get(), nullptr);
  EXPECT_EQ(Gun().gunId, game::ItemID::WEAPON_SINGLE_STEEL_BOW);
  EXPECT_EQ(Gun().Capacity(), Gun().MaxCapacity());
  EXPECT_FALSE(hero->gunLine->Enable());
  EXPECT_EQ(hero->skeletonAnimation->skeleton()->skin()->name(), "plain");
  Run();
  EXPECT_EQ(Playing(0), "run");
}

// Each case sends one order and compares the track, the queued follow-up, the sounds, the dust and
// the magazine. The first case shows that a reload order with changeState off still refills the
// gun while "run" keeps playing.
TEST_F(Hero, NodeOrdersPlayTheirStateAndItsFollowUp) {
  struct Case {
    S state;
    int track;
    bool changeState;
    const char* playing;  // what the track shows after the order
    const char* queued;   // what is queued after it ("" none)
    std::vector<std::string> sounds;
    bool dust;
    bool reloads;
  };
  const Case cases[] = {
      {S::Reload, 0, false, "run", "", {}, false, true},
      {S::Reload, 1, true, "thay-ten", "", {}, false, true},
      {S::None, 0, true, "<empty>", "", {}, false, false},
      {S::Jumplv1_1_1, 0, true, "take-off", "flight", {"Player_Bay"}, true, false},
      {S::JumpLv7_1_3, 0, true, "bounce", "flight", {"Player_Tiep_Dat", "Player_Bay"}, true, false},
      {S::Jumplv1_1_3, 0, true, "landing", "run", {"Player_Tiep_Dat"}, true, false},
      {S::JumpLv12_2, 0, true, "slide", "", {"Player_Truot"}, true, false},
  };
  Run();
  for (const Case& c : cases) {
    // Puts track 0 back to "run", so that cases do not inherit the previous animation and the
    // no-change case has something recognisable to keep.
    hero->PlayAnim(static_cast<int>(S::Run), 0, true);
    // An empty magazine makes a refill visible: after the order it is either at its maximum or
    // still 0.
    Gun().SetCapacity(0);
    const int smokesBefore = Smokes();
    const std::size_t soundsBefore = game::AudioManager::Instance()->requestedSounds().size();
    Order(Node(c.state, c.track, c.changeState));
    const std::string name = std::string(game::PlayerEStateName(c.state)) + (c.changeState ? "" : " (no change)");
    EXPECT_EQ(Playing(c.track), c.playing) << name;
    const engine::TrackEntry* current = Anim().GetCurrent(c.track);
    const engine::TrackEntry* next = current != nullptr ? current->next() : nullptr;
    EXPECT_EQ(next != nullptr ? next->animationName() : "", c.queued) << name;
    // The landing hands over to running, which has to repeat until the next order, so the queued
    // entry must loop.
    if (std::string(c.queued) == "run") {
      EXPECT_TRUE(next->loop()) << name;
    }
    EXPECT_EQ(SoundsSince(soundsBefore), c.sounds) << name;
    EXPECT_EQ(Smokes() - smokesBefore, c.dust ? 1 : 0) << name;
    EXPECT_EQ(Gun().Capacity(), c.reloads ? Gun().MaxCapacity() : 0) << name;
    // An animation left on an upper track would outlast this case; track 0 needs no clearing,
    // since the next round overwrites it.
    if (c.track != 0) hero->ClearTrack(c.track);
  }
}

TEST_F(Hero, NodeOrdersSetFacingSlowMotionAndTheAimLine) {
  Run();
  PlayerStateParams aim = Node(S::Run);
  aim.loopState = true;
  aim.flip = true;
  aim.slow = true;
  aim.enableGunLine = true;
  Order(aim);
  EXPECT_TRUE(hero->Flip());
  EXPECT_TRUE(hero->isSlow());
  // This reads the target, not the current time scale. The real scale eases towards 0.2 over many
  // frames and would not be there yet right after the order.
  EXPECT_FLOAT_EQ(input->targetTimeScale(), 0.2f);
  EXPECT_TRUE(hero->gunLine->Enable());
  // No field is set for facing, slowness or line, so the defaults must switch all three off. An
  // order describes the full situation and does not add to the last one.
  Order(Node(S::Run));
  EXPECT_FALSE(hero->Flip());
  EXPECT_FALSE(hero->isSlow());
  EXPECT_FLOAT_EQ(input->targetTimeScale(), 1.0f);
  EXPECT_FALSE(hero->gunLine->Enable());

  // Only the complete flag is set; it alone must win the level, whatever state the order names by
  // default.
  PlayerStateParams win;
  win.complete = true;
  Order(win);
  EXPECT_EQ(level->State(), State::Win);
}

TEST_F(Hero, AHitOfOneOrMoreKillsAndLosesTheLevel) {
  // Damage 0 is the boundary just below a deadly hit. It is sent once in Start and once in
  // Running, so the second call shows that the amount, not the level state, spares him.
  game::AttackParams graze;
  graze.damge = 0;
  graze.direct = {1.0f, 0.0f};
  hero->Contact(graze);  // not running yet: ignored whatever the damage
  Run();
  hero->Contact(graze);
  EXPECT_FALSE(hero->isDie());
  game::AttackParams hit;
  hit.damge = 1;
  hit.direct = {3.0f, 4.0f};
  hero->Contact(hit);
  EXPECT_TRUE(hero->isDie());
  EXPECT_EQ(level->State(), State::Lose);
  EXPECT_EQ(Playing(0), "dead");
  EXPECT_FALSE(hero->gunLine->Enable());
  // Death, the lost level and the death pose show at once, within Contact. The ragdoll is checked
  // a frame later.
  Step();
  EXPECT_TRUE(hero->raggedySpine->IsDie) << "the body is thrown as a ragdoll";
}

// The body box takes the shots; the path nodes' orders are taken at his feet, once, however many
// of his shapes pass the node, and a shot at his feet alone does not hurt him.
TEST_F(Hero, NodesOrderThroughHisFeetAndShotsLandOnHisBody) {
  Run();
  const engine::GameObject* feet = nullptr;
  // The feet sensor is a direct child found by its name, so renaming that object in the builder
  // stops the test at the assertion below.
  for (const engine::Transform* child : hero->transform().children())
    if (child->gameObject().name() == "Feet") feet = &child->gameObject();
  ASSERT_NE(feet, nullptr);
  auto* node = GameObject::Create("Node")->AddComponent<game::NodeMap>();
  // With changeState off the order leaves the animation alone, and the facing becomes the one
  // visible sign that it was taken.
  node->stateParams = Node(S::Run, 0, false);
  node->stateParams.flip = true;
  // The trigger callback is called directly with each collider in turn, so the result depends on
  // which shape entered and not on how the hero moved.
  node->OnTriggerEnter2D(*hero->characterTrigger->GetComponent<engine::Collider2D>());
  EXPECT_FALSE(hero->Flip()) << "the body box took a node's order";
  node->OnTriggerEnter2D(*feet->GetComponent<engine::Collider2D>());
  EXPECT_TRUE(hero->Flip());
  game::AttackParams hit;
  hit.damge = 1;
  auto* feetSensor = feet->GetComponent<game::CharacterTrigger>();
  ASSERT_NE(feetSensor, nullptr);
  feetSensor->OnContact(hit);
  EXPECT_FALSE(hero->isDie()) << "a shot at the feet sensor killed him";
  // The same record that did nothing at the feet kills through the body box, so the shape that
  // receives the hit makes the difference and not the damage.
  hero->characterTrigger->OnContact(hit);
  EXPECT_TRUE(hero->isDie());
}

TEST_F(Hero, NeverDieIgnoresHitsButNotTheNodes) {
  game::SplashScene::NeverDie = true;
  Run();
  game::AttackParams hit;
  hit.damge = 5;
  hero->Contact(hit);
  EXPECT_FALSE(hero->isDie());
  EXPECT_EQ(level->State(), State::Running);
  Order(Node(S::JumpLv12_2));
  EXPECT_EQ(Playing(0), "slide");
  // Restored because the flag is static: fixtures that do not set it themselves would otherwise
  // start with an invulnerable hero.
  game::SplashScene::NeverDie = false;
}

TEST_F(Hero, TheAimWindowOpensAndClosesWithTheAnimationEvents) {
  Run();
  struct Case {
    bool skipEvent;
    bool slowAfterOne;
  };
  // Without skipEvent the animation event "one" opens the aim window; with it, that event is
  // swallowed and the window stays shut although the same animation plays.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    PlayerStateParams order = Node(S::Jumplv1_1_2);
    order.skipEvent = c.skipEvent;
    Order(order);
    // Past "one" at 0.2 s of animation time, however far slow motion has eased back.
    for (int i = 0; i < 600 && Anim().GetCurrent(0)->trackTime() < 0.3f; ++i) Step();
    EXPECT_EQ(hero->isSlow(), c.slowAfterOne) << c.skipEvent;
    EXPECT_EQ(hero->gunLine->Enable(), c.slowAfterOne) << c.skipEvent;
    EXPECT_FLOAT_EQ(input->targetTimeScale(), c.slowAfterOne ? 0.2f : 1.0f) << c.skipEvent;
    EXPECT_FALSE(hero->skipEvnt) << "the skipped event clears the flag";
    // Where the window opened, this waits for the "off" event; where it was skipped, the line is
    // already hidden and the loop does not run. The limit of 600 frames turns a window that never
    // closes into a failed check instead of a hang.
    for (int i = 0; i < 600 && hero->gunLine->Enable(); ++i) Step();
    EXPECT_FALSE(hero->isSlow());
    EXPECT_FALSE(hero->gunLine->Enable()) << "\"off\" closes the window";
    EXPECT_FLOAT_EQ(input->targetTimeScale(), 1.0f);
  }
}

TEST_F(Hero, ATapFiresTheBowOnlyWhileAimingAndWithArrowsLeft) {
  Run();
  PlayerStateParams aim = Node(S::Run);
  aim.loopState = true;
  aim.enableGunLine = true;
  Order(aim);
  auto* tutorial = GameObject::Create("Tutorial");
  scene->objTutorial = tutorial;
  // With the overlay up, the shot has two jobs to prove: firing the bow, and taking the overlay
  // down so that time runs at full scale again.
  scene->OnShowTutorial();
  const int full = Gun().Capacity();
  const std::size_t sounds = game::AudioManager::Instance()->requestedSounds().size();
  Hold(true);
  Hold(false);
  Step();
  EXPECT_EQ(Gun().Capacity(), full - 1);
  EXPECT_EQ(Playing(2), "attack");
  EXPECT_EQ(SoundsSince(sounds), std::vector<std::string>{"Player_Ban_Cung"});
  EXPECT_FALSE(tutorial->activeSelf()) << "a shot ends the tutorial overlay";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "and lets the game run again";

  scene->OnShowTutorial();
  Gun().SetCapacity(0);
  // A reference to the live list, so fx.size() below sees requests made after this line, while
  // before keeps the old count.
  const auto& fx = game::FxManager::Instance()->requests();
  const std::size_t before = fx.size();
  Hold(true);
  Hold(false);
  Step();
  ASSERT_EQ(fx.size(), before + 1);
  EXPECT_EQ(fx.back().name, "no-ammo");
  EXPECT_TRUE(tutorial->activeSelf()) << "an empty tap leaves the overlay up";
  EXPECT_TRUE(scene->isShowTutorial);
  EXPECT_EQ(Gun().Capacity(), 0);

  Order(Node(S::Run));  // the line hidden: taps do nothing
  // Refilled so that an empty magazine cannot be the reason nothing fires; only the hidden line is
  // left to stop the tap.
  Gun().Reload();
  Hold(true);
  Hold(false);
  Step();
  EXPECT_EQ(Gun().Capacity(), full);
}

TEST_F(Hero, AnAutomaticWeaponFiresAtOnceThenEveryShotIntervalOfScaledTime) {
  // The weapon is picked from the profile, so the profile changes first and RefreshWeapon then
  // swaps the gun.
  game::CurrentUser::main()->weapon = game::ItemID::WEAPON_AUTOMATIC_TERMINATOR;
  hero->RefreshWeapon();
  ASSERT_EQ(Gun().Type(), game::EGunType::AUTOMATIC);
  Run();
  PlayerStateParams aim = Node(S::Run);
  aim.loopState = true;
  aim.enableGunLine = true;
  aim.slow = true;
  Order(aim);
  // 240 frames are four seconds of real time. The shot count below assumes a steady scale, so the
  // easing has to be over before the trigger is pressed.
  for (int i = 0; i < 240; ++i) Step();  // the time scale has eased down to 0.2
  ASSERT_NEAR(engine::Time::timeScale(), 0.2f, 0.01f);
  const float interval = Gun().TimeNextShot();
  ASSERT_GT(interval, 0.0f);
  const int full = Gun().Capacity();
  Hold(true);
  Step();
  EXPECT_EQ(Gun().Capacity(), full - 1) << "the first shot leaves on the press frame";
  // Held for `frames` frames of 1/60 s real time at 0.2: shots every `interval` scaled seconds.
  const int frames = 120;
  Steps(frames);
  // 120 frames at 60 per second and scale 0.2 give 0.4 scaled seconds. If the interval were 0.1,
  // four more shots would be due; the small 1e-3 stops a quotient that rounds to 3.9999 from
  // becoming 3. The first shot is already taken off, and one shot either way is allowed for where
  // the frames fall.
  const float scaled = static_cast<float>(frames) / 60.0f * 0.2f;
  const int expected = static_cast<int>(std::floor(scaled / interval + 1e-3f));
  EXPECT_NEAR(full - 1 - Gun().Capacity(), expected, 1) << "interval " << interval;
  Hold(false);
  // The release takes effect in this frame, so the magazine is read after it and must then stay
  // unchanged.
  Step();
  const int released = Gun().Capacity();
  Steps(5);
  EXPECT_EQ(Gun().Capacity(), released) << "nothing while released";
  Hold(true);
  Step();
  EXPECT_EQ(Gun().Capacity(), released - 1) << "pressing again fires at once";
}

TEST_F(Hero, TracksOfTheReloadAndAttackLayersClearWhenTheyEnd) {
  Run();
  Order(Node(S::Reload, 1));
  ASSERT_EQ(Playing(1), "thay-ten");
  Steps(30);  // 0.5 s: the 0.4 s animation is done
  EXPECT_EQ(Anim().GetCurrent(1), nullptr);
  // Same track as the reload, but a different animation: after a full second it is still current,
  // so clearing depends on which animation ended and not just on the track.
  Order(Node(S::JumpLv12_2, 1));
  Steps(60);
  EXPECT_EQ(Playing(1), "slide") << "other animations hold their last frame";
}

TEST_F(Hero, AnUnknownOutfitOrWeaponIsLoggedAndChangesNothing) {
  // Created before the calls, as it has to be listening when the errors are logged.
  engine::LogCapture capture;
  game::CurrentUser::main()->outfit = game::ItemID::OUTFIT_CLASSIC_JUSTICE_WARRIOR;
  hero->RefreshOutfit();
  EXPECT_EQ(hero->skeletonAnimation->skeleton()->skin()->name(), "red");
  // This outfit is not in the mini rig. The earlier switch to "red" matters: staying red shows
  // that a failed lookup keeps the current skin and does not fall back to the first one.
  game::CurrentUser::main()->outfit = game::ItemID::OUTFIT_CLASSIC_DARK_POWER;
  hero->RefreshOutfit();
  EXPECT_EQ(hero->skeletonAnimation->skeleton()->skin()->name(), "red");
  EXPECT_TRUE(capture.Contains(spdlog::level::err, "RefreshOutfit"));
  game::BaseGun* before = hero->currenGun.Get();
  game::CurrentUser::main()->weapon = game::ItemID::WEAPON_SINGLE_IRON_BOW;
  hero->RefreshWeapon();
  EXPECT_TRUE(capture.Contains(spdlog::level::err, "RefreshWeapon"));
  EXPECT_EQ(hero->currenGun.Get(), before) << "the gun is not re-selected either";
}

// The path comes from a static function, so no scene is needed. For the first case, from (0, 0) to
// (10, 1), the apex is x 7 and y 1 + 3 = 4; its neighbours lie at x 6 and 8, and the points over
// start and end at y 1 and 2.
TEST(HeroRevive, TheArcPeaksSeventyPercentOfTheWayThreeUnitsAboveTheRevivePoint) {
  struct Case {
    Vector3 from, to;
    float dx;  // the unit step towards the apex
  };
  // The second case flies left: the apex is at 20 - 7 = 13 and the step is -1, so path[2] lies at
  // 14 and path[4] at 12. The third has no distance at all and must take the -1 step as well, not
  // 0.
  const Case cases[] = {{{0, 0, 0}, {10, 1, 0}, 1.0f}, {{20, -2, 0}, {10, 0, 0}, -1.0f}, {{5, 0, 0}, {5, 0, 0}, -1.0f}};
  for (const Case& c : cases) {
    const std::vector<Vector3> path = game::Player::RebornPath(c.from, c.to);
    ASSERT_EQ(path.size(), 6u);
    const Vector3 apex{c.from.x + 0.7f * (c.to.x - c.from.x), c.to.y + 3.0f, 0.0f};
    EXPECT_NEAR(path[0].x, apex.x, 1e-4f);
    EXPECT_NEAR(path[0].y, apex.y, 1e-4f);
    EXPECT_NEAR(path[1].y, c.from.y + 1.0f, 1e-4f);
    EXPECT_NEAR(path[2].x, apex.x - c.dx, 1e-4f);
    EXPECT_NEAR(path[3].x, c.to.x, 1e-4f);
    EXPECT_NEAR(path[4].x, apex.x + c.dx, 1e-4f);
    EXPECT_NEAR(path[5].y, c.to.y + 1.0f, 1e-4f);
  }
}

TEST_F(Hero, TheReviveBlendsTheBodyBackThenFliesToTheRevivePoint) {
  Run();
  game::AttackParams hit;
  hit.damge = 1;
  hit.direct = {1.0f, 0.0f};
  hero->Contact(hit);
  // Half a second as a ragdoll, so that the revive starts from a thrown body and not from a
  // standing one.
  Steps(30);
  ASSERT_EQ(level->State(), State::Lose);
  const Vector3 revive{-6.0f, 0.0f, 0.0f};
  hero->IReborn(revive);
  EXPECT_FALSE(follow->boundariesEnabled());
  EXPECT_FLOAT_EQ(follow->boundaries().left, -10.0f);
  Steps(30);
  EXPECT_TRUE(hero->isDie()) << "still blending back after half a second";
  // The flight takes the straight distance at ten units per second, though the path itself is an
  // arc: a body 6 units away needs 0.6 s. It is measured now because the hero moves once the
  // flight begins.
  const float flight = Vector3::Distance(hero->transform().position(), revive) / 10.0f;
  // The flight lands in the frame the level goes back to Start (after that the hero follows
  // the path again, which the level's revive moves to the revive point).
  int frames = 0;
  while (level->State() != State::Start && frames < 600) {
    Step();
    ++frames;
  }
  // Half a second of blending was stepped before the count began, so about half a second of it
  // remains. With the 0.6 s flight above that would be 1.1 s, and the tolerance is six frames.
  EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 0.5f + flight, 0.1f) << "the rest of the blend, then the flight";
  EXPECT_FALSE(hero->isDie());
  EXPECT_NEAR(hero->transform().position().x, revive.x, 0.05f);
  EXPECT_EQ(level->State(), State::Start);
  EXPECT_TRUE(follow->boundariesEnabled());
  EXPECT_EQ(Gun().Capacity(), Gun().MaxCapacity());
  EXPECT_FALSE(hero->raggedySpine->IsDie);
}

}  // namespace

// The shipped hero alone, dressed and armed as a new player starts.
class ShippedHero : public game::test::ConfigFixture {
 protected:
  // No level controller exists here, so nothing starts or updates the hero. If the rig fails to
  // load, hero stays null and the test stops at its first assertion.
  ShippedHero() {
    std::string error;
    EXPECT_TRUE(engine::PhysicsLayers::Load(error)) << error;
    LiveProfileAtLevel(1);
    std::optional<game::HeroRig> rig = game::HeroRig::Load(game::HeroRig::kShippedFile, error);
    EXPECT_TRUE(rig.has_value()) << error;
    if (rig) hero = game::HeroBuilder::Build(*rig, {3.0f, -2.6f, 0.0f});
  }

  // World position of a point given in the space of `bone`.
  Vector3 OnBone(const char* bone, engine::Vector2 local) {
    // Goes from bone space to skeleton space and then to the world, so the hero's position and
    // facing are included. A missing bone records a failure and yields the origin.
    engine::SkeletonAnimation& body = *hero->skeletonAnimation.Get();
    const engine::Bone* b = body.skeleton()->FindBone(bone);
    EXPECT_NE(b, nullptr) << bone;
    return b != nullptr ? Vector3(body.SkeletonToWorld().Apply(b->LocalToSkeleton(local))) : Vector3{};
  }

  game::Player* hero = nullptr;
};

// Every pose the path nodes can order (the rig's animations but the death pose), frame by frame
// and facing either way: the head, the chest, the hips and both knees lie inside the hit shape,
// and the shape's middle lies within the drawn figure.
TEST_F(ShippedHero, TheHitShapeCoversTheDrawnBodyInEveryPose) {
  ASSERT_NE(hero, nullptr);
  // Has to come before the pose loop, since no controller initialises him in this fixture.
  hero->Init();
  const engine::Collider2D* shape = hero->characterTrigger->GetComponent<engine::Collider2D>();
  ASSERT_NE(shape, nullptr);
  const engine::Slot* headSlot = hero->skeletonAnimation->skeleton()->FindSlot("head");
  ASSERT_TRUE(headSlot != nullptr && headSlot->attachment() != nullptr);
  // The head is tested at the centre of its drawn attachment, not at the origin of the bone.
  const engine::Vector2 headCentre = headSlot->attachment()->centre;
  struct Part {
    const char* name;
    const char* bone;
    engine::Vector2 local;
  };
  const Part parts[] = {
      {"head", "head", headCentre}, {"chest", "body", {0.3f, 0.0f}}, {"hips", "hip", {}},
      {"front knee", "lowerLegFront", {}}, {"back knee", "lowerLegBack", {}},
  };
  int poses = 0;
  for (const bool facingLeft : {false, true}) {
    hero->SetFlip(facingLeft);
    for (std::size_t state = 0; state < hero->animAssets.size(); ++state) {
      const std::string& animation = hero->animAssets[state];
      // States without an animation have nothing to show, and Idle2 is the death pose, which the
      // hit shape need not cover.
      if (animation.empty() || state == static_cast<std::size_t>(S::Idle2)) continue;
      hero->PlayAnim(static_cast<int>(state), 0, false);
      const engine::TrackEntry* entry = hero->skeletonAnimation->state()->GetCurrent(0);
      ASSERT_NE(entry, nullptr) << animation;
      // Rounds up and adds one, so the last pose is reached too: an animation of 0.5 s is checked
      // for 31 frames.
      const int frames = static_cast<int>(std::ceil(entry->animation().duration * 60.0f)) + 1;
      for (int frame = 0; frame < frames; ++frame) {
        Step();
        // Step advances the animation, OnUpdate does the hero's own per-frame work that a
        // controller would call, and the sync then brings the colliders up to date. Testing points
        // earlier would compare this frame's bones with an older shape.
        hero->OnUpdate();
        engine::Physics2D::SyncTransforms();
        ++poses;
        const std::string where = animation + (facingLeft ? " facing left" : "") + " frame " + std::to_string(frame);
        for (const Part& part : parts) {
          const Vector3 p = OnBone(part.bone, part.local);
          EXPECT_TRUE(shape->OverlapPoint({p.x, p.y})) << part.name << " outside the hit shape, " << where;
        }
        engine::Vector2 min;
        engine::Vector2 max;
        ASSERT_TRUE(hero->skeletonAnimation->WorldBounds(min, max));
        // The offset is local to the trigger object, so it goes through that transform to give the
        // middle in world space. The cast relies on the body shape being a box. This check stops
        // an oversized or misplaced box from passing merely by covering the parts.
        const Vector3 middle = hero->characterTrigger->transform().TransformPoint(
            Vector3(static_cast<const engine::BoxCollider2D*>(shape)->offset()));
        EXPECT_TRUE(middle.x >= min.x && middle.x <= max.x && middle.y >= min.y && middle.y <= max.y)
            << "the hit shape lies away from the figure, " << where;
      }
    }
  }
  // Guards against a hollow pass: if the rig lost its animations, the loops would skip everything
  // and check nothing.
  EXPECT_GT(poses, 200);
}
