/*
 * Checks how a body drives its skeleton and reacts to what reaches it: animations chosen by index
 * from a name table, skeleton events, contacts, aim-ray notices, revives and locks. Recorder
 * stands in for a real character and writes each notice down in call order, so tests compare or
 * count strings. MakeBody wires the skeleton but leaves Init to the test, because much of the
 * behaviour differs before and after it. The last test puts the canvas counterpart through the
 * same gate.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/base_spine.hpp"
#include "actors/base_spine_graphic.hpp"
#include "actors/character.hpp"
#include "actors/character_trigger.hpp"
#include "core/game_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/skeleton/skeleton_json.hpp"
#include "level/camera_manager.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::GameObject;

// Loaded on first use and then shared read-only by the tests in this program. A failed load fails
// the test that asked first, and the null stays cached because the static initialiser does not run
// again.
std::shared_ptr<const engine::SkeletonData> MiniHero() {
  static const std::shared_ptr<const engine::SkeletonData> data = [] {
    std::string error;
    auto loaded = engine::SkeletonJson::Load(std::string(SLOWSHOT_TEST_FIXTURE_DIR) + "/skeletons/mini_hero.json", error);
    EXPECT_NE(loaded, nullptr) << error;
    return std::shared_ptr<const engine::SkeletonData>(std::move(loaded));
  }();
  return data;
}

// A body that writes down what its skeleton tells it and what the lines and hits tell it.
class Recorder : public game::Character {
 public:
  std::vector<std::string> heard;
  void OnEvent(engine::TrackEntry&, const engine::Event& e) override { heard.push_back("event:" + e.name()); }
  void OnComplete(engine::TrackEntry& entry) override { heard.push_back("complete:" + entry.animationName()); }
  void Reborn(engine::Vector3) override { heard.push_back("reborn"); }
  void Contact(game::ContactParams&) override { heard.push_back("contact"); }
  void RaycastIn() override { heard.push_back("in"); }
  void RaycastOut() override { heard.push_back("out"); }
  // The one override that also calls the base, since the view test needs the real isLocked result.
  // "lock" is written down even when the base then refuses the lock.
  void RaycastLock() override {
    heard.push_back("lock");
    Character::RaycastLock();
  }
};

class Bodies : public testing_support::EngineFixture {
 protected:
  // Returns a body that is wired but not initialised. PlayAnim's first argument indexes animAssets
  // and its second is the track: PlayAnim(2, 1, ...) puts "flight" on track 1, while index 1 is an
  // empty name.
  Recorder* MakeBody(engine::Vector3 at = {}) {
    GameObject* go = GameObject::Create("Body");
    go->transform().SetPosition(at);
    auto* skeleton = go->AddComponent<engine::SkeletonAnimation>(MiniHero());
    auto* body = go->AddComponent<Recorder>();
    body->skeletonAnimation = skeleton;
    body->renderer = skeleton;
    body->animAssets = {"idle", "", "flight"};
    return body;
  }
  static int Count(const std::vector<std::string>& heard, const std::string& what) {
    return static_cast<int>(std::count(heard.begin(), heard.end(), what));
  }
};

TEST_F(Bodies, NothingPlaysBeforeTheSkeletonIsInitialised) {
  Recorder* body = MakeBody();
  body->PlayAnim(0, 0, true);
  body->PlayAnim(2, 1, false, 0.2f);
  body->AddAnim(0, 2, false, 0.0f);
  body->AddEmptyAnim(0, 0.1f, 0.0f);
  const engine::AnimationState* state = body->skeletonAnimation->state();
  // Tracks 0 to 2 cover each one the four calls above could have touched.
  for (int track = 0; track < 3; ++track) EXPECT_EQ(state->GetCurrent(track), nullptr) << track;
  EXPECT_FALSE(body->isInitSkeleton());

  body->Init();
  body->PlayAnim(1, 0, true);   // an empty table entry
  body->PlayAnim(9, 0, true);   // beyond the table
  // Both refused calls aim at track 0, so one look covers the empty name and the index past the
  // end.
  EXPECT_EQ(state->GetCurrent(0), nullptr);
  body->PlayAnim(2, 1, false, 0.2f);
  ASSERT_NE(state->GetCurrent(1), nullptr);
  EXPECT_EQ(state->GetCurrent(1)->animationName(), "flight");
  EXPECT_FLOAT_EQ(state->GetCurrent(1)->mixDuration(), 0.2f);
}

TEST_F(Bodies, EventsAndCompletionsArriveOnceAfterASecondInit) {
  Recorder* body = MakeBody();
  body->Init();
  // A second Init must not subscribe the body to its skeleton again, or each count below would be
  // 2. It must not refill the skin list either: a list filled twice over would have an even size,
  // not 3.
  body->Init();
  ASSERT_EQ(body->skins.size(), 3u);
  body->PlayAnim(2, 0, false);
  Steps(80);  // 1.33 s: past the flight's end at 1.2 s
  EXPECT_EQ(Count(body->heard, "event:one"), 1);
  EXPECT_EQ(Count(body->heard, "event:off"), 1);
  EXPECT_EQ(Count(body->heard, "complete:flight"), 1);
}

TEST_F(Bodies, FlipSetsTheHorizontalScaleToExactlyMinusOne) {
  Recorder* body = MakeBody();
  body->Init();
  body->SetFlip(true);
  EXPECT_TRUE(body->Flip());
  // Compared exactly, without a tolerance: a flip has to mirror the figure and not resize it.
  EXPECT_EQ(body->skeletonAnimation->skeleton()->scaleX(), -1.0f);
  body->SetFlip(false);
  EXPECT_FALSE(body->Flip());
  EXPECT_EQ(body->skeletonAnimation->skeleton()->scaleX(), 1.0f);
}

TEST_F(Bodies, ClearingActsEvenBeforeInit) {
  Recorder* body = MakeBody();
  // Set through the state itself, because PlayAnim does nothing before Init and there would be no
  // track to clear.
  body->skeletonAnimation->state()->SetAnimation(0, "idle", true);
  body->skeletonAnimation->state()->SetAnimation(1, "run", true);
  body->ClearTrack(0);
  EXPECT_EQ(body->skeletonAnimation->state()->GetCurrent(0), nullptr);
  body->ClearTracks();
  EXPECT_EQ(body->skeletonAnimation->state()->GetCurrent(1), nullptr);
}

TEST_F(Bodies, TheReviveTakesBackOnlyBodiesAtOrAheadOfItsPoint) {
  struct Case {
    float bodyX;
    bool reborn;
  };
  // The revive point is at x 5: a body exactly on it is taken back, one at 4.99 falls just short.
  const Case cases[] = {{5.0f, true}, {4.99f, false}, {9.0f, true}};
  for (const Case& c : cases) {
    Recorder* body = MakeBody({c.bodyX, 0.0f, 0.0f});
    body->Init();
    body->IReborn({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(Count(body->heard, "reborn"), c.reborn ? 1 : 0) << c.bodyX;
  }
}

TEST_F(Bodies, InitJoinsTheRebornListOnceAndMakesTheBodyLive) {
  // The controller is created before Init runs, since Init adds the body to the controller's list.
  auto* level = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
  Recorder* body = MakeBody();
  // Locked and dead beforehand, so the checks at the end show that Init resets both and do not
  // merely read default values.
  body->isLocked = true;
  body->SetDie();
  body->Init();
  body->Init();
  EXPECT_EQ(std::count(level->listRebornable().begin(), level->listRebornable().end(), body), 1);
  EXPECT_TRUE(body->isInit());
  EXPECT_FALSE(body->isDie());
  EXPECT_FALSE(body->isLocked);
}

TEST_F(Bodies, TriggersPassRayNoticesOnlyWhenAskedTo) {
  for (bool rays : {false, true}) {
    Recorder* body = MakeBody();
    auto* trigger = GameObject::Create("Shape")->AddComponent<game::CharacterTrigger>();
    trigger->character = body;
    trigger->raycastTrigger = rays;
    game::AttackParams hit;
    trigger->OnContact(hit);
    trigger->OnRaycastIn();
    trigger->OnRaycastOut();
    trigger->OnRaycastLock();
    // The whole list is compared, so an extra, missing or reordered notice fails too. The contact
    // gets through in both cases; only the three ray notices depend on the flag.
    const std::vector<std::string> expected =
        rays ? std::vector<std::string>{"contact", "in", "out", "lock"} : std::vector<std::string>{"contact"};
    EXPECT_EQ(body->heard, expected) << rays;
  }
}

TEST_F(Bodies, OnlyABodyInTheCameraViewLocks) {
  engine::Screen::SetSize(1080, 1920);
  auto* level = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
  GameObject* camera = GameObject::Create("Camera");
  camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* lens = camera->AddComponent<engine::Camera>();
  lens->SetOrthographicSize(5.0f);
  auto* rig = camera->AddComponent<game::CameraManager>();
  rig->cam = lens;
  level->cameraManager = rig;
  // No frame runs in this test, so the rig is updated by hand, after its camera is set, to work
  // out the view that the bodies are checked against.
  rig->OnUpdate();
  struct Case {
    float x;
    bool locked;
  };
  // The view is 2.8125 units either side of x 0; the figure is a few tenths wide.
  const Case cases[] = {{0.0f, true}, {2.7f, true}, {4.0f, false}, {-4.0f, false}};
  // Each case gets a new body, so no lock carries over from the one before. At x 4 the figure is
  // about 1.2 units past the edge, more than its own width, so no part of it shows.
  for (const Case& c : cases) {
    Recorder* body = MakeBody({c.x, 0.0f, 0.0f});
    body->Init();
    // No frame has posed this new skeleton, so the pose is applied by hand before visibility is
    // asked for.
    body->skeletonAnimation->ApplyNow();
    body->RaycastLock();
    EXPECT_EQ(body->isLocked, c.locked) << c.x;
    EXPECT_EQ(body->IsVisible(), c.locked) << c.x;
  }
}

TEST_F(Bodies, TheCanvasTwinPlaysOnlyOnceInitialised) {
  auto* graphic = GameObject::Create("Chest")->AddComponent<engine::SkeletonGraphic>(MiniHero());
  auto* chest = graphic->gameObject().AddComponent<game::BaseSpineGraphic>();
  chest->skeletonGraphic = graphic;
  chest->animAssets = {"idle"};
  // The same call is made before and after Init, so Init is the only thing that can explain the
  // different result.
  chest->PlayAnim(0, 0, true);
  EXPECT_EQ(graphic->state()->GetCurrent(0), nullptr);
  chest->Init();
  chest->PlayAnim(0, 0, true);
  ASSERT_NE(graphic->state()->GetCurrent(0), nullptr);
  EXPECT_EQ(graphic->state()->GetCurrent(0)->animationName(), "idle");
}

}  // namespace
