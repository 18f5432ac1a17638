/*
 * Plays the game's visual effects frame by frame and checks what they leave behind: credited
 * rewards, pooled or destroyed objects, positions and colours. The fixture loads the shipped
 * effects and a live profile; a test then asks the manager for an effect, steps some frames and
 * looks at the result. Collected icons are followed from launch to their counter, where landing
 * credits the profile and the last credit comes before the completion callback. Objects can vanish
 * while frames run, so several tests hold them through engine::Ref. Callbacks capture test locals
 * by reference and so must run before the test's scope ends.
 */
#include "fx/fx_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/audio_manager.hpp"
#include "core/pool_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/edge_collider_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fx/fx_templates.hpp"
#include "profile/current_user.hpp"
#include "tests/src/config/config_fixture.hpp"
#include "tests/src/core/installed_content.hpp"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// A level scene's effects with the shipped content and a live profile; the templates of
// content/fx/effects.json are in the installed registry, as in the game.
class FxManagerTest : public test::ConfigFixture {
 protected:
  // The content member is already built when this body runs, so its effects can be loaded here,
  // before any test asks the manager for one.
  FxManagerTest() {
    content.LoadEffects();
    LiveProfileAtLevel(1);
    fx = FxManager::Instance();
    pool = PoolManager::Instance();
  }
  ~FxManagerTest() override {
    // The time scale is global, so a value left over from one test would change how fast the next
    // one's effects play.
    engine::Time::SetTimeScale(1.0f);
  }

  // Compares addresses only. The object itself is not read, so the question can be asked even
  // after a wait that may have destroyed it.
  bool InPool(const engine::Component* object) const {
    return std::any_of(pool->pools.begin(), pool->pools.end(),
                       [object](const PoolManager::Entry& e) { return e.object.Get() == object; });
  }
  int Sounds(const std::string& name) const {
    // This counts over the whole list of requested sounds, so a test that wants its own share
    // takes the count before and after and subtracts.
    const auto& played = AudioManager::Instance()->requestedSounds();
    return static_cast<int>(std::count(played.begin(), played.end(), name));
  }
  // Flying icons that still exist under the manager.
  int IconsAlive() const {
    int n = 0;
    // An icon whose destruction has been requested can still be listed as a child, so it is left
    // out of the count.
    for (const engine::Transform* child : fx->transform().children())
      if (child->gameObject().GetComponent<Fx_ClampItem>() != nullptr && !child->gameObject().destroyRequested()) ++n;
    return n;
  }

  testing_support::InstalledContent content;
  // Borrowed from Instance(), like the pool below; the fixture does not delete either of them.
  FxManager* fx = nullptr;
  PoolManager* pool = nullptr;
};

struct CollectCase {
  const char* name;
  int value;
  ItemID item;
  // Icons the value is split into. Zero marks a reward with no flight, whose completion has to
  // come within the call itself.
  int icons;
  std::vector<int> credits;  // the profile's gain after each arrival
  // One "Get_Coin" for each coin icon that lands; gems land without it, so their row expects 0.
  int coinSounds;
};

// The base fixture takes no parameters, so the parameter interface is mixed in here and the plain
// tests can go on using the base.
class FxManagerCollect : public FxManagerTest, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(FxManagerCollect, SplitsTheRewardAndCreditsItAsIconsLand) {
  const CollectCase& c = GetParam();
  CurrentUser& user = *CurrentUser::main();
  const int before = user[c.item];
  const int soundsBefore = Sounds("Get_Coin");
  int completions = 0;
  // Starts at a value no credited total has here, so a callback that never ran cannot pass for one
  // that saw the full credit.
  int atCompletion = -1;
  fx->OnCollectItem(c.value, c.item, nullptr, 1.0f, [&] {
    ++completions;
    atCompletion = user[c.item];
  });
  EXPECT_EQ(IconsAlive(), c.icons);
  if (c.icons == 0) {
    EXPECT_EQ(completions, 1);  // at once, before any frame
    EXPECT_EQ(user[c.item], before);
    return;
  }
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(user[c.item], before);  // nothing is credited before an icon lands

  std::vector<int> gains;
  // Stops at completion, or after 240 frames (four seconds), so that an icon that never lands
  // fails the checks below instead of hanging the test.
  for (int frame = 0; frame < 240 && completions == 0; ++frame) {
    Step();
    const int gain = user[c.item] - before;
    // Records the gain only when it changes: the first entry must be non-zero and later ones must
    // differ from the last. Frames between landings therefore add nothing, while two landings in
    // one frame would merge into one entry and fail the comparison.
    if (gains.empty() ? gain != 0 : gain != gains.back()) gains.push_back(gain);
  }
  // The entries are running totals. For 25 coins, nine icons bring 2 each, reaching 18, and the
  // tenth brings the remaining 7 to make 25.
  EXPECT_EQ(gains, c.credits);
  EXPECT_EQ(completions, 1);
  // The callback must already see the last icon's share, so crediting has to come before
  // completion.
  EXPECT_EQ(atCompletion, before + c.value);
  EXPECT_EQ(Sounds("Get_Coin") - soundsBefore, c.coinSounds);

  Steps(60);  // arrival bursts end and every icon goes
  // Checked again after the extra second: the end of an arrival burst must neither complete nor
  // credit a second time.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(user[c.item], before + c.value);
  EXPECT_EQ(IconsAlive(), 0);
}

// Icons are 0.1 s apart and frames 1/60 s, so each arrival shows as its own step.
INSTANTIATE_TEST_SUITE_P(
    Rewards, FxManagerCollect,
    ::testing::Values(CollectCase{"coins_25", 25, ItemID::COIN, 10, {2, 4, 6, 8, 10, 12, 14, 16, 18, 25}, 10},
                      CollectCase{"gems_3", 3, ItemID::GEM, 3, {1, 2, 3}, 0},
                      CollectCase{"coins_7", 7, ItemID::COIN, 7, {1, 2, 3, 4, 5, 6, 7}, 7},
                      CollectCase{"zero", 0, ItemID::COIN, 0, {}, 0},
                      CollectCase{"negative", -5, ItemID::GEM, 0, {}, 0}),
    [](const ::testing::TestParamInfo<CollectCase>& c) { return std::string(c.param.name); });

TEST_F(FxManagerTest, IconsFlyToTheirCounter) {
  engine::GameObject* counter = engine::GameObject::Create("coin counter");
  counter->transform().SetPosition(Vector3{2.0f, 4.0f, 0.0f});
  // Coins head for the object set here, so it has to be in place before the icon is launched.
  fx->tfCoin = counter;
  Fx_ClampItem* icon = fx->FxCollectItem(Vector3{-1.0f, -2.0f, 0.0f}, 0.5f, 0.0f, {}, 1, ItemID::COIN);
  ASSERT_NE(icon, nullptr);
  // The icon may be destroyed after it lands. The reference then gives null, where the raw pointer
  // would dangle.
  const engine::Ref<Fx_ClampItem> flying(icon);
  EXPECT_EQ(icon->transform().position().x, -1.0f);
  bool arrived = false;
  for (int frame = 0; frame < 60 && !arrived; ++frame) {
    Step();
    const Fx_ClampItem* now = flying.Get();
    // An icon that is already gone counts as arrived, since it may land and be removed within a
    // single step.
    arrived = now == nullptr || now->arrived();
  }
  ASSERT_TRUE(arrived);
  // The landing point can only be read while the icon still exists; otherwise the arrival above is
  // all that is checked.
  if (flying.Get() != nullptr) {
    EXPECT_NEAR(flying.Get()->transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(flying.Get()->transform().position().y, 4.0f, 1e-3f);
  }
}

// A coin counter on a screen-space canvas (540 x 960: a canvas unit is half a pixel) and the
// main camera at (3, 1) showing 5 units either side of it vertically (96 pixels a unit).
class FxManagerCanvasAnchor : public FxManagerTest {
 protected:
  FxManagerCanvasAnchor() {
    engine::GameObject* eye = engine::GameObject::Create("camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition(Vector3{3.0f, 1.0f, -10.0f});
    camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5.0f);
    engine::GameObject* menu = engine::GameObject::Create("menu");
    menu->AddComponent<engine::Canvas>();
    counter = engine::GameObject::Create("coin icon", &menu->transform())->AddComponent<engine::RectTransform>();
    // Both anchors sit on the canvas's top right corner, (1080, 1920), so the offset of -100 each
    // way below gives (980, 1820). Halved, that is pixel 490 across and 910 up, which is 50 down
    // from the top of a 960 pixel screen.
    counter->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    counter->SetSizeDelta({100.0f, 100.0f});
    counter->SetAnchoredPosition({-100.0f, -100.0f});  // centre at canvas (980, 1820): pixel (490, 50)
    fx->tfCoin = &counter->gameObject();
  }

  // Flies one coin from the world origin and returns where it arrived; `midway` runs after the
  // first ten frames of the flight.
  Vector3 FlyOne(const std::function<void()>& midway = {}) {
    Fx_ClampItem* icon = fx->FxCollectItem(Vector3{}, 0.5f, 0.0f, {}, 1, ItemID::COIN);
    // A fatal assertion needs a function returning void, so this one records the failure and
    // carries on.
    EXPECT_NE(icon, nullptr);
    const engine::Ref<Fx_ClampItem> flying(icon);
    for (int frame = 0; frame < 60; ++frame) {
      const Fx_ClampItem* now = flying.Get();
      // Checked before each step, so the loop ends with the icon still at its landing point,
      // before later frames can remove it.
      if (now == nullptr || now->arrived()) break;
      if (frame == 10 && midway) midway();
      Step();
    }
    const Fx_ClampItem* landed = flying.Get();
    // This also covers an icon that lands on the last step, after the loop's final check. On
    // failure the zero vector is returned, so the caller's own position checks are likely to fail
    // as well.
    if (landed == nullptr || !landed->arrived()) {
      ADD_FAILURE() << "the icon never arrived";
      return {};
    }
    return landed->transform().position();
  }
  // Where a world point shows on the screen, through the camera as it is now.
  engine::Vector2 OnScreen(Vector3 world) const { return camera->WorldToScreenPoint(world); }

  engine::Camera* camera = nullptr;
  engine::RectTransform* counter = nullptr;
};

TEST_F(FxManagerCanvasAnchor, IconsLandOnTheWorldPointUnderTheCounter) {
  const Vector3 landed = FlyOne();
  // (490, 50) is 220 pixels right of the middle and 430 above it.
  EXPECT_NEAR(landed.x, 3.0f + 220.0f / 96.0f, 1e-3f);
  // In numbers the landing point is x = 3 + 2.29 = 5.29 and y = 1 + 4.48 = 5.48.
  EXPECT_NEAR(landed.y, 1.0f + 430.0f / 96.0f, 1e-3f);
  // The camera stands at z = -10, but the icon has to stay in the plane of the world it started
  // from.
  EXPECT_EQ(landed.z, 0.0f);
}

TEST_F(FxManagerCanvasAnchor, IconsFollowTheCounterWhileTheCameraMoves) {
  // The target has to be worked out again during the flight. The point fixed at launch, (5.29,
  // 5.48), would show near pixel (106, -238) once the camera has moved to (7, -2), far from the
  // counter at (490, 50).
  const engine::Vector2 landed = OnScreen(FlyOne([this] {
    camera->transform().SetPosition(Vector3{7.0f, -2.0f, -10.0f});
  }));
  EXPECT_NEAR(landed.x, 490.0f, 0.1f);
  EXPECT_NEAR(landed.y, 50.0f, 0.1f);
}

TEST_F(FxManagerCanvasAnchor, IconsFollowTheCounterWhenItMovesOnTheCanvas) {
  // Moving the anchored position from -100 to -300 shifts the counter 200 canvas units left, which
  // is 100 pixels: from 490 to 390.
  const engine::Vector2 landed = OnScreen(FlyOne([this] { counter->SetAnchoredPosition({-300.0f, -100.0f}); }));
  EXPECT_NEAR(landed.x, 390.0f, 0.1f);
  EXPECT_NEAR(landed.y, 50.0f, 0.1f);
}

TEST_F(FxManagerCanvasAnchor, WithoutACounterIconsHeadForTheTopOfTheView) {
  // With no counter set, the target is the middle of the view's width and 85% of its half height
  // above the centre: 480 - 408 = pixel 72 from the top.
  fx->tfCoin = {};
  const engine::Vector2 landed = OnScreen(FlyOne());
  EXPECT_NEAR(landed.x, 270.0f, 0.1f);
  EXPECT_NEAR(landed.y, 480.0f - 0.85f * 480.0f, 0.1f);
}

TEST_F(FxManagerTest, OtherItemsShowNothingAndArriveAtOnce) {
  int arrivals = 0;
  // An item with no icon gives null, yet the callback still runs inside the call, so a caller
  // waiting for the arrival is not left hanging.
  EXPECT_EQ(fx->FxCollectItem(
                {}, 1.0f, 0.5f, [&] { ++arrivals; }, 1, ItemID::VIDEO_ADS),
            nullptr);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(IconsAlive(), 0);
}

struct PooledCase {
  const char* name;
  // Returns the common base class, so that effects of different types can share one table and one
  // set of checks.
  std::function<engine::Component*(FxManager&, FxManager::Done)> create;
};

TEST_F(FxManagerTest, PooledEffectsAreBackInThePoolBeforeDoneAndReused) {
  const PooledCase cases[] = {
      {"blood",
       [](FxManager& m, FxManager::Done d) {
         return m.CreateBlood({1, 1, 0}, {0, 1}, true, d);
       }},
      {"ground",
       [](FxManager& m, FxManager::Done d) {
         return m.CreateFxGround({1, 1, 0}, {1, 0}, true, d);
       }},
      {"smoke",
       [](FxManager& m, FxManager::Done d) {
         return m.CreateFxSmoke({1, 1, 0}, true, d);
       }},
      {"player reborn",
       [](FxManager& m, FxManager::Done d) {
         return m.CreateFxPlayerReborn({1, 1, 0}, true, d);
       }},
      {"enemy reborn",
       [](FxManager& m, FxManager::Done d) {
         return m.CreateFxEnemyReborn({1, 1, 0}, true, d);
       }},
      {"head shot",
       [](FxManager& m, FxManager::Done d) {
         return m.CreateFxHeadShot({1, 1, 0}, true, d);
       }},
      // Callers that ask for destruction still get a pooled copy kept.
      {"blood, destroy asked",
       [](FxManager& m, FxManager::Done d) {
         return m.CreateBlood({0, 0, 0}, {0, 1}, false, d);
       }},
  };
  for (const PooledCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared ahead of the callback that captures it, and filled only when the create call
    // returns. The callback has to run on a later frame to find the object in the pool.
    engine::Component* first = nullptr;
    int doneCalls = 0;
    bool storedBeforeDone = false;
    first = c.create(*fx, [&] {
      ++doneCalls;
      // By the time the caller is told, the copy must be listed in the pool and parented to it, so
      // a callback that asks for another effect can already reuse it.
      storedBeforeDone = InPool(first) && first->transform().parent() == &pool->transform();
    });
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().activeSelf());
    // A copy in use must be off the pool's list, or a second request could take it while it plays.
    EXPECT_FALSE(InPool(first));
    Steps(180);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_TRUE(storedBeforeDone);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_FALSE(first->gameObject().destroyRequested());
    // The next one of the same kind is the stored copy.
    engine::Component* second = c.create(*fx, {});
    EXPECT_EQ(second, first);
    EXPECT_FALSE(InPool(first));
    // Lets the reused copy finish too, so that it is back in the pool before the next row starts.
    Steps(180);
    EXPECT_TRUE(InPool(first));
  }
}

TEST_F(FxManagerTest, TwoBloodsInOneFrameTakeTwoCopiesAndBothGoBack) {
  int done = 0;
  FxParticle* a = fx->CreateBlood({0, 0, 0}, {0, 1}, true, [&] { ++done; });
  // Asked for while the first is still playing, so the pool cannot hand out that copy again and
  // has to provide another.
  FxParticle* b = fx->CreateBlood({1, 0, 0}, {1, 0}, true, [&] { ++done; });
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->isRunning() && b->isRunning());
  Steps(120);
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(InPool(a));
  EXPECT_TRUE(InPool(b));
}

TEST_F(FxManagerTest, FreshExplosionsAreDestroyedAfterPlayingAndFreshTextsStay) {
  struct Case {
    const char* name;
    std::function<engine::Component*(FxManager&, FxManager::Done)> create;
    bool destroyed;
  };
  const Case cases[] = {
      {"explosion",
       [](FxManager& m, FxManager::Done d) {
         return m.CreateFxNo({0, 0, 0}, false, d);
       },
       true},
      {"barrel",
       [](FxManager& m, FxManager::Done d) {
         return m.CreateFxThungNo({0, 0, 0}, false, d);
       },
       true},
      {"checkpoint",
       [](FxManager& m, FxManager::Done d) {
         return m.CreateFxCheckPoint({0, 0, 0}, true, d);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int doneCalls = 0;
    engine::Component* made = c.create(*fx, [&] { ++doneCalls; });
    ASSERT_NE(made, nullptr);
    // Taken while the object is alive. After the wait, null here means it was destroyed, and the
    // raw pointer must not be followed.
    const engine::Ref<engine::GameObject> object(&made->gameObject());
    EXPECT_FALSE(InPool(made));
    // A fresh copy each time, never the one before.
    engine::Component* again = c.create(*fx, {});
    EXPECT_NE(again, made);
    Steps(180);
    EXPECT_EQ(doneCalls, 1);
    // The explosions must be gone once played, whereas the checkpoint text stays as an inactive
    // object. Neither kind goes to the pool.
    EXPECT_EQ(object.Get() == nullptr, c.destroyed);
    if (!c.destroyed) {
      ASSERT_NE(object.Get(), nullptr);
      EXPECT_FALSE(object->activeSelf());
    }
    // This object may be destroyed by now; only its address is compared.
    EXPECT_FALSE(InPool(again));
  }
}

// Active "No Ammo!" texts under the manager.
int NoAmmoShowing(const FxManager& fx) {
  int n = 0;
  for (const engine::Transform* child : fx.transform().children()) {
    const auto* text = child->gameObject().GetComponent<FxText>();
    // A faded text remains a child of the manager but inactive, so the active check is what
    // separates texts on show from finished ones.
    n += text != nullptr && child->gameObject().activeSelf() && text->txt->text() == "No Ammo!" ? 1 : 0;
  }
  return n;
}

TEST_F(FxManagerTest, NoAmmoShowsOneTextAtATimeEachTapStartsItOver) {
  int firstDone = 0;
  int lastDone = 0;
  FxText* first = fx->CreateFxNoAmmo({0, 0, 0}, true, [&] { ++firstDone; });
  ASSERT_NE(first, nullptr);
  Steps(20);
  // The height reached after a third of a second, kept to prove below that the second tap sends
  // the same text back down.
  const float risen = first->transform().position().y;
  EXPECT_GT(risen, 0.1f);
  FxText* again = fx->CreateFxNoAmmo({0.5f, 0, 0}, true, [&] { ++lastDone; });
  EXPECT_EQ(again, first) << "a second text would smear over the first";
  EXPECT_EQ(NoAmmoShowing(*fx), 1);
  // Checked before any further frame: the second request itself must end the first show and call
  // its callback.
  EXPECT_EQ(firstDone, 1) << "the show cut short still tells its caller";
  EXPECT_FLOAT_EQ(again->transform().position().x, 0.5f);
  Steps(2);
  EXPECT_LT(again->transform().position().y, risen) << "started over from the new tap";
  Steps(180);
  EXPECT_EQ(lastDone, 1);
  // Still 1 after the second show has ended, so the callback of the show cut short was replaced
  // and not called again.
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(NoAmmoShowing(*fx), 0);
  // Once faded it is shown again rather than remade.
  EXPECT_EQ(fx->CreateFxNoAmmo({0, 0, 0}, true), first);
}

// The three floating texts, each shown at a point at or past an edge of a 540 x 960 view of
// 5.5 units half height over the origin: every frame of the clip, the whole text shows.
TEST_F(FxManagerTest, FloatingTextsStayWhollyInsideTheView) {
  engine::Screen::SetSize(540, 960);
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform().SetPosition({0, 0, -10});
  eye->AddComponent<engine::Camera>()->SetOrthographicSize(5.5f);
  // 5.5 * 540 / 960 = 3.09 units, so the point at x = 3.0 is just inside the edge and the one at x
  // = -4.0 lies outside the view.
  const float halfWidth = 5.5f * 540.0f / 960.0f;
  struct Case {
    const char* name;
    std::function<FxText*(Vector3)> show;
    Vector3 at;
  };
  const Case cases[] = {
      {"headshot at the top right", [this](Vector3 p) { return fx->CreateFxHeadShot(p, true); }, {3.0f, 5.4f, 0}},
      {"no ammo past the left", [this](Vector3 p) { return fx->CreateFxNoAmmo(p, true); }, {-4.0f, 0.0f, 0}},
      {"checkpoint at the bottom", [this](Vector3 p) { return fx->CreateFxCheckPoint(p, true); }, {0.0f, -5.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FxText* text = c.show(c.at);
    ASSERT_NE(text, nullptr);
    const engine::TextRenderer& label = *text->txt;
    // At least half a text height per letter wide, and a text height tall.
    const float halfLong = 0.25f * label.size() * static_cast<float>(label.text().size());
    const float halfTall = 0.5f * label.size();
    // Each frame is checked because the text moves and grows during its clip: one that fits when
    // it appears could still rise past the top edge.
    for (int frame = 0; frame < 80 && text->isShowing(); ++frame) {
      const Vector3 p = text->transform().position();
      ASSERT_LE(p.x + halfLong, halfWidth) << frame;
      ASSERT_GE(p.x - halfLong, -halfWidth) << frame;
      ASSERT_LE(p.y + halfTall, 5.5f) << frame;
      ASSERT_GE(p.y - halfTall, -5.5f) << frame;
      Step();
    }
  }
  // Well inside the view, a text is left where it was asked for.
  EXPECT_FLOAT_EQ(fx->CreateFxHeadShot({0.4f, 1.0f, 0}, true)->transform().position().x, 0.4f);
}

TEST_F(FxManagerTest, ExplosionsBloodAndDustComeToRestOnTheGroundLine) {
  std::string error;
  ASSERT_TRUE(engine::PhysicsLayers::Load(error)) << error;
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->SetTag("Ground");
  // A flat line at y = -2 from x = -20 to 20. The four effects below start over it, and the last
  // one, at x = 30, is beyond its end.
  ground->AddComponent<engine::EdgeCollider2D>(std::vector<Vector2>{{-20, -2}, {20, -2}});
  Step();
  struct Case {
    const char* name;
    std::function<FxParticle*()> make;
  };
  const Case cases[] = {
      {"explosion on the ground", [this] { return fx->CreateFxNo({0, -2, 0}, false); }},
      {"barrel blast above it", [this] { return fx->CreateFxThungNo({1, -1.4f, 0}, false); }},
      {"run dust at the feet", [this] { return fx->CreateFxSmoke({2, -2, 0}, true); }},
      {"blood of a flying enemy", [this] { return fx->CreateBlood({3, 1.5f, 0}, {1, 0}, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Ref<FxParticle> effect(c.make());
    ASSERT_TRUE(effect);
    // Starts well above the ground, so it would pass the final check with no particle seen at all;
    // the count of particles beside it rules that out.
    float lowest = 10.0f;
    int seen = 0;
    // Fresh copies are destroyed once played: looked at while they last.
    for (int frame = 0; frame < 120 && effect; ++frame) {
      for (const engine::ParticleSystem* system :
           effect->gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
        for (const auto& p : system->particles()) {
          // The particle's lower edge is what must stay above the ground, so half its current size
          // is taken off the height of its centre.
          lowest = std::min(lowest, p.position.y - 0.5f * system->SizeOf(p));
          ++seen;
        }
      }
      Step();
    }
    EXPECT_GT(seen, 0);
    EXPECT_GE(lowest, -2.0f - 1e-3f) << "below the ground line";
  }
  // With no ground under it an effect falls freely.
  FxParticle* midair = fx->CreateFxNo({30, 0, 0}, false);
  for (const engine::ParticleSystem* system : midair->gameObject().GetComponentsInChildren<engine::ParticleSystem>())
    EXPECT_FALSE(system->hasFloor());
}

TEST_F(FxManagerTest, SetColorTintsTheGroundSparksThatAreFlying) {
  FxParticle* spark = fx->CreateFxGround({0, 0, 0}, {0, 1}, true);
  ASSERT_NE(spark, nullptr);
  // The effect object has no system of its own: the first one below it is the main one.
  EXPECT_EQ(spark->GetComponent<engine::ParticleSystem>(), nullptr);
  // The effect keeps a reference to the main system below it, and this is the one whose colour
  // SetColor is expected to change.
  engine::ParticleSystem* main = spark->particle.Get();
  ASSERT_NE(main, nullptr);
  EXPECT_GT(main->startColor().b, 0.5f);  // the template's pale spark colour
  // Blue is zero here and above 0.5 in the template, so the blue channel alone shows whether the
  // tint was applied.
  const engine::Color yellow(1.0f, 0.85f, 0.0f);
  spark->SetColor(yellow);
  EXPECT_EQ(spark->startColor(), yellow);
  // No frame has run since the effect was created, so its first burst must already be out for the
  // drawn vertices to prove anything.
  ASSERT_GT(main->particleCount(), 0);
  engine::DrawList list;
  main->Submit(list);
  ASSERT_FALSE(list.vertices().empty());
  // Reads the colour that is drawn, since a changed start colour alone could leave particles
  // already in flight as they were.
  for (const engine::Vertex& v : list.vertices()) EXPECT_FLOAT_EQ(v.color.b, 0.0f);
}

TEST_F(FxManagerTest, BloodTurnsItsUpAxisOntoTheHitDirection) {
  FxParticle* blood = fx->CreateBlood({0, 0, 0}, {1, 0}, true);
  ASSERT_NE(blood, nullptr);
  // The effect is authored along its up axis, so a hit to the right has to turn up from (0, 1) to
  // (1, 0).
  const Vector2 up = blood->transform().up();
  EXPECT_NEAR(up.x, 1.0f, 1e-4f);
  EXPECT_NEAR(up.y, 0.0f, 1e-4f);
}

TEST_F(FxManagerTest, HeadShotTextPopsRisesAndFades) {
  FxText* text = fx->CreateFxHeadShot({0, 1, 0}, true);
  ASSERT_NE(text, nullptr);
  engine::TextRenderer* label = text->txt.Get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "HEADSHOT!");
  // The text has to start below full size; half a second later the pop must have settled at a
  // scale of 1.
  EXPECT_LT(text->transform().localScale().x, 1.0f);
  const float alphaAtStart = label->color().a;
  Steps(30);  // half a second of real time into a 0.9 s clip
  EXPECT_NEAR(text->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_GT(text->transform().position().y, 1.2f);
  // 50 frames in all, or 0.83 s of the 0.9 s clip, so the text is still showing but already
  // fading.
  Steps(20);
  EXPECT_LT(label->color().a, alphaAtStart);
}

TEST_F(FxManagerTest, RequestsNameEveryEffectAskedFor) {
  fx->CreateFxSmoke({1, 2, 0}, true);
  fx->CreateFxCheckPoint({3, 4, 0}, true);
  ASSERT_GE(fx->requests().size(), 2u);
  // Counted from the end, so any requests logged before these two do not matter.
  EXPECT_EQ(fx->requests()[fx->requests().size() - 2].name, "smoke");
  EXPECT_EQ(fx->requests().back().name, "checkpoint");
  EXPECT_EQ(fx->requests().back().pos.x, 3.0f);
}

}  // namespace
}  // namespace game
