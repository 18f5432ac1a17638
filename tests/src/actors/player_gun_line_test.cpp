/*
 * Tests an aim line that bends at a mirror, keeps its total length, and tells the targets it
 * crosses when it enters and leaves them. The fixture builds a small scene; Aim feeds a muzzle
 * position and direction to the line and then steps the engine one frame. Results are read back
 * three ways: the points in the LineRenderer, the colliders the line tracks, and a shared log that
 * the probes on the targets write to. Init and then SetEnable(true) must come before an aim for
 * anything to be drawn or probed. Most behaviour is checked through two tables, one of line shapes
 * and one of notice sequences.
 */
#include "actors/player_gun_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "actors/raycast_interface.hpp"
#include "actors/str_layer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/edge_collider_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/platform/content_directory.hpp"
#include "support/engine_fixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using Strings = std::vector<std::string>;

// A target that writes what the line tells it: "in <name>", "out <name>", "lock <name>".
class TargetProbe : public engine::Component, public RaycastInterface {
 public:
  TargetProbe(Strings& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnRaycastIn() override { log_.push_back("in " + name_); }
  void OnRaycastOut() override { log_.push_back("out " + name_); }
  // No case expects a lock entry, and the cases compare the whole log, so a stray lock notice from
  // aiming alone fails them.
  void OnRaycastLock() override { log_.push_back("lock " + name_); }

 private:
  // A reference to the fixture's one list, so notices to different targets keep the order in which
  // they were sent.
  Strings& log_;
  std::string name_;
};

// The game's layer table and a small range: the muzzle at the origin aiming along +x meets a
// mirror at (5, 0) that turns the line straight up. Enemy-layer boxes (1 x 1) stand at
//   "between" (2.5, 0)  on the leg before the mirror,
//   "above"   (5, 4)    and "higher" (5, 7) on the reflected leg,
//   "plain"   (5, 5.5)  on the reflected leg too, without a RaycastInterface.
// The line is 10 long.
class PlayerGunLineTest : public testing_support::EngineFixture {
 public:
  // The scripts of the notice cases drive the fixture from outside.
  using EngineFixture::Step;

  // The old content path is saved before the body replaces it. The layer table must be loaded
  // before the first SetLayer or GetMask, because layer names are looked up in it.
  PlayerGunLineTest() : oldContent_(engine::ContentDirectory::path()) {
    std::string error;
    EXPECT_TRUE(engine::ContentDirectory::Set(SLOWSHOT_TEST_CONTENT_DIR, error)) << error;
    EXPECT_TRUE(engine::PhysicsLayers::Load(error)) << error;

    GameObject* mirror = GameObject::Create("mirror");
    mirror->SetLayer(engine::LayerMask::NameToLayer(StrLayer::Iris));
    mirror->AddComponent<engine::EdgeCollider2D>(std::vector<Vector2>{{4, -1}, {6, 1}});
    between = Target("between", {2.5f, 0});
    above = Target("above", {5, 4});
    higher = Target("higher", {5, 7});
    plain = Target("plain", {5, 5.5f}, false);

    GameObject* hero = GameObject::Create("gun line");
    // Away from every muzzle position used below, so a test can tell whether the line has moved
    // its own object.
    hero->transform().SetPosition(Vector2{1, 2});
    gunLine = hero->AddComponent<PlayerGunLine>();
    drawn = GameObject::Create("aim line")->AddComponent<engine::LineRenderer>();
    gunLine->line = drawn;
    // The two masks keep the roles apart: Iris shapes bend the line, Enemy shapes are only
    // crossed. That is why "between" does not stop the line on its way to the mirror.
    gunLine->maskLine = engine::LayerMask::GetMask(StrLayer::Iris);
    gunLine->maskTarget = engine::LayerMask::GetMask(StrLayer::Enemy);
    // From the origin, 5 units reach the mirror and 5 remain, so the drawn tip is at (5, 5). The
    // box of "higher" starts at y = 6.5, yet the cases expect it to be notified: the probe for
    // targets reaches past the drawn tip.
    gunLine->lenght = 10.0f;
  }
  // The content directory and the layer table are shared by the whole process, so both are reset
  // for the tests that follow.
  ~PlayerGunLineTest() override {
    std::string error;
    engine::ContentDirectory::Set(oldContent_, error);
    engine::PhysicsLayers::SetCurrent({});
  }

  engine::BoxCollider2D* Target(const std::string& name, Vector2 at, bool listens = true) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(engine::LayerMask::NameToLayer(StrLayer::Enemy));
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider2D>(Vector2{1, 1});
    // Without a probe the box is still on the Enemy layer and can be hit, but has nobody to tell.
    if (listens) go->AddComponent<TargetProbe>(log, name);
    return box;
  }

  // One frame of the hero driving the line.
  void Aim(Vector2 pos, Vector2 direct) {
    gunLine->OnUpdate(pos, direct);
    Step();
  }
  void AimAtMirror() { Aim({0, 0}, {1, 0}); }
  void AimAway() { Aim({0, 0}, {-1, 0}); }
  // From below "between", straight up and clear of the mirror.
  void AimThroughBetween() { Aim({2.5f, -3}, {0, 1}); }
  // Crosses "above" and "higher", then "above" is destroyed (gone after the frame).
  void CrossThenDestroyAbove() {
    AimAtMirror();
    GameObject::Destroy(&above->gameObject());
    Step();
  }

  Strings Points() const {
    Strings s;
    for (int i = 0; i < drawn->positionCount(); ++i) {
      const Vector2 p = drawn->GetPosition(i);
      // Rounded to whole hundredths, so small float errors in the reflection do not break the
      // string comparison: (5, 0) becomes "500,0".
      s.push_back(std::to_string(std::lround(p.x * 100)) + "," + std::to_string(std::lround(p.y * 100)));
    }
    return s;
  }
  Strings Tracked() const {
    Strings s;
    // An entry whose collider was destroyed tests false, and must be checked before its name is
    // read.
    for (const auto& c : gunLine->collTargets) s.push_back(c ? c->gameObject().name() : "(gone)");
    return s;
  }

  Strings log;
  engine::BoxCollider2D* between = nullptr;
  engine::BoxCollider2D* above = nullptr;
  engine::BoxCollider2D* higher = nullptr;
  engine::BoxCollider2D* plain = nullptr;
  PlayerGunLine* gunLine = nullptr;
  engine::LineRenderer* drawn = nullptr;

 private:
  std::filesystem::path oldContent_;
};

TEST_F(PlayerGunLineTest, ShowingDrawsAZeroLengthLineAtTheComponentUntilTheNextUpdate) {
  gunLine->OnUpdate({0, 0}, {1, 0});
  EXPECT_EQ(gunLine->transform().position().xy(), (Vector2{1, 2})) << "nothing moves before Init";

  gunLine->Init();
  EXPECT_TRUE(gunLine->isInit());
  EXPECT_FALSE(gunLine->Enable());
  EXPECT_EQ(drawn->positionCount(), 0);
  EXPECT_FALSE(drawn->enabled());

  gunLine->SetEnable(true);
  EXPECT_TRUE(gunLine->Enable());
  EXPECT_TRUE(drawn->enabled());
  Steps(5);
  // The frames ran without OnUpdate, so both points still sit at the component's own position (1,
  // 2).
  EXPECT_EQ(Points(), (Strings{"100,200", "100,200"}));
  EXPECT_TRUE(log.empty());

  AimAtMirror();
  EXPECT_EQ(gunLine->transform().position().xy(), (Vector2{0, 0}));
  EXPECT_EQ(drawn->positionCount(), 3);
}

TEST_F(PlayerGunLineTest, HiddenLineFollowsTheHeroWithoutDrawingOrProbing) {
  gunLine->Init();
  // Aimed from elsewhere first, so that ending at the origin shows the hidden line follows each
  // update.
  Aim({3, 3}, {1, 0});
  Aim({0, 0}, {1, 0});
  EXPECT_EQ(gunLine->transform().position().xy(), (Vector2{0, 0}));
  EXPECT_EQ(drawn->positionCount(), 0);
  EXPECT_TRUE(gunLine->collTargets.empty());
  EXPECT_TRUE(log.empty());
}

struct AimCase {
  const char* name;
  Vector2 pos;
  Vector2 direct;
  Strings points;  // x,y in hundredths
  bool bounced;
};

class PlayerGunLineAim : public PlayerGunLineTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(PlayerGunLineAim, TheLineStopsAtTheMirrorAndItsReflectionKeepsTheTotalLength) {
  const AimCase& c = GetParam();
  gunLine->Init();
  gunLine->SetEnable(true);
  Aim(c.pos, c.direct);
  EXPECT_EQ(Points(), c.points);
  EXPECT_EQ(gunLine->hit().has_value(), c.bounced);
  float length = 0.0f;
  for (int i = 1; i < drawn->positionCount(); ++i)
    length += Vector2::Distance(drawn->GetPosition(i - 1), drawn->GetPosition(i));
  // Holds with and without a bounce: 5 + 5 into the mirror, 3 + 7 from above, 10 in one piece when
  // it misses.
  EXPECT_NEAR(length, 10.0f, 1e-3f);
  // The bounce is marked on point 1; a straight line has no mark at its tip.
  EXPECT_EQ(drawn->markers().empty(), !c.bounced);
  for (const engine::LineMarker& m : drawn->markers()) EXPECT_EQ(m.point, 1);
}

// The mirror lies on the slope y = x - 5, which swaps the x and y parts of a direction: coming
// down from (5, 3), the line spends 3 units to (5, 0), turns to -x and spends 7 more to (-2, 0).
// From (-6, 0) it ends at x = 4, one unit short of the mirror.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerGunLineAim,
    ::testing::Values(AimCase{"IntoTheMirror", {0, 0}, {1, 0}, {"0,0", "500,0", "500,500"}, true},
                      AimCase{"LongDirectionIsNormalised", {0, 0}, {3, 0}, {"0,0", "500,0", "500,500"}, true},
                      AimCase{"MirrorFurtherThanTheLine", {-6, 0}, {1, 0}, {"-600,0", "400,0"}, false},
                      AimCase{"HitsTheMirrorFromAbove", {5, 3}, {0, -1}, {"500,300", "500,0", "-200,0"}, true},
                      AimCase{"AwayFromTheMirror", {0, 0}, {-1, 0}, {"0,0", "-1000,0"}, false}),
    [](const auto& c) { return std::string(c.param.name); });

struct NoticeCase {
  const char* name;
  // Takes the fixture as an argument because the table is built before any fixture exists.
  std::function<void(PlayerGunLineTest&)> script;
  Strings notices;
};

class PlayerGunLineNotice : public PlayerGunLineTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(PlayerGunLineNotice, TargetsHearWhenTheLineEntersAndLeavesThem) {
  gunLine->Init();
  gunLine->SetEnable(true);
  GetParam().script(*this);
  EXPECT_EQ(log, GetParam().notices);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerGunLineNotice,
    ::testing::Values(
        // Only the reflected leg is probed; "between" lies on the first leg and never hears of it.
        NoticeCase{"CrossedInConsecutiveFramesOneInNoOut",
                   [](PlayerGunLineTest& f) {
                     f.AimAtMirror();
                     f.AimAtMirror();
                     f.AimAtMirror();
                   },
                   {"in above", "in higher"}},
        NoticeCase{"HidingSendsOutToEachCrossedTargetOnce",
                   [](PlayerGunLineTest& f) {
                     f.AimAtMirror();
                     f.gunLine->SetEnable(false);
                     // The first hide has already let the targets go, so the second one, and the
                     // aim while hidden, add nothing to the log.
                     f.gunLine->SetEnable(false);
                     f.AimAtMirror();
                   },
                   {"in above", "in higher", "out above", "out higher"}},
        NoticeCase{"NothingOnTheProbeLetsEveryTargetGo",
                   [](PlayerGunLineTest& f) {
                     f.AimAtMirror();
                     // Straight along -x there is neither a mirror nor a box. The second empty
                     // frame must not repeat the outs, and the aim back counts as a new entry.
                     f.AimAway();
                     f.AimAway();
                     f.AimAtMirror();
                   },
                   {"in above", "in higher", "out above", "out higher", "in above", "in higher"}},
        NoticeCase{"MovingOntoAnotherTargetInsThenOuts",
                   [](PlayerGunLineTest& f) {
                     f.AimAtMirror();
                     // With no bounce the single straight leg is the one probed, so "between" is
                     // heard here. New targets are told before the old ones are released.
                     f.AimThroughBetween();
                   },
                   {"in above", "in higher", "in between", "out above", "out higher"}},
        NoticeCase{"ShownAgainStartsFresh",
                   [](PlayerGunLineTest& f) {
                     f.AimThroughBetween();
                     // Hiding must forget what was crossed; otherwise the same target would still
                     // count as entered and the last aim would send no "in".
                     f.gunLine->SetEnable(false);
                     f.gunLine->SetEnable(true);
                     f.AimThroughBetween();
                   },
                   {"in between", "out between", "in between"}},
        NoticeCase{"ADestroyedTargetIsSkipped",
                   [](PlayerGunLineTest& f) {
                     f.CrossThenDestroyAbove();
                     f.gunLine->SetEnable(false);
                   },
                   {"in above", "in higher", "out higher"}},
        NoticeCase{"ADestroyedTargetLeavingTheProbeIsSkipped",
                   [](PlayerGunLineTest& f) {
                     f.CrossThenDestroyAbove();
                     // Here the destroyed target drops out by comparison with the new probe
                     // result, not by hiding, so this covers the other way an "out" is sent.
                     f.AimThroughBetween();
                   },
                   {"in above", "in higher", "in between", "out higher"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PlayerGunLineTest, AShapeWithoutTheInterfaceIsTrackedInRayOrderButNotTold) {
  gunLine->Init();
  gunLine->SetEnable(true);
  AimAtMirror();
  // Ordered by distance along the reflected leg (boxes entered at y = 3.5, 5 and 6.5), not by
  // creation, where "higher" came before "plain".
  EXPECT_EQ(Tracked(), (Strings{"above", "plain", "higher"}));
  ASSERT_EQ(gunLine->oldCollTarget.size(), 3u);
  EXPECT_TRUE(gunLine->oldCollTarget[1] == plain);
  gunLine->SetEnable(false);
  // "plain" sat between the two in the tracked list and left no entry, so a target without the
  // interface does not cut short the notices to those after it.
  EXPECT_EQ(log, (Strings{"in above", "in higher", "out above", "out higher"}));
  EXPECT_TRUE(gunLine->oldCollTarget.empty());
}

}  // namespace
}  // namespace game
