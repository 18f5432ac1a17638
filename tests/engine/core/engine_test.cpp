/*
 * Tests the engine's frame as a whole: the order of its steps, its clocks, the random source and
 * the draw list. Components, coroutines and step callbacks write to one shared log, so their
 * relative order in a frame can be compared directly. The fixture's engine advances 1/60 s a frame
 * whatever time it is given, while tests of the wall clock or of engine lifetime make their own.
 * Steps added to an engine last as long as the connection returned for them.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/null_render_backend.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/shapes.hpp"
#include "support/engine_fixture.hpp"

using engine::Engine;
using engine::GameObject;
using engine::Time;
using Strings = std::vector<std::string>;

namespace {
class Marks : public engine::Component {
 public:
  explicit Marks(Strings& log) : log_(log) {}
  void Update() override { log_.push_back("Update"); }
  void LateUpdate() override { log_.push_back("LateUpdate"); }

 private:
  Strings& log_;
};

class Drawn : public engine::Graphic {
 public:
  explicit Drawn(Strings& log) : log_(log) {}
  // Only the moment of the call matters here, so nothing is put in the draw list.
  void Submit(engine::DrawList&) override { log_.push_back("Draw"); }

 private:
  Strings& log_;
};
}  // namespace

class CoreEngine : public testing_support::EngineFixture {};

TEST_F(CoreEngine, FrameRunsItsStepsInOrder) {
  engine::NullRenderBackend backend;
  engine.SetRenderBackend(&backend);
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Marks>(log);
  go->AddComponent<Drawn>(log);
  // A second Marks gives each frame two "Update" and two "LateUpdate" entries, showing that a
  // phase finishes for all components before the next begins. It also hosts the routine.
  auto* runner = go->AddComponent<Marks>(log);
  // The log is passed as a parameter, not captured: the closure is a temporary that is gone by the
  // time the routine resumes, whereas parameters are kept in the coroutine's own frame.
  runner->StartCoroutine([](Strings& l) -> engine::Routine {
    co_await engine::NextFrame{};
    l.push_back("Routine");
    co_await engine::EndOfFrame{};
    l.push_back("EndOfFrame");
  }(log));
  engine::Connection fixed = engine.AddStep(Engine::Step::Fixed, [&] { log.push_back("Fixed"); });
  engine::Connection late = engine.AddStep(Engine::Step::Late, [&] { log.push_back("Late"); });
  // 1/60 s frames and 0.02 s physics steps: the first frame has no step yet.
  Steps(2);
  // Game time is 0.0167 s after frame 1 and 0.0333 s after frame 2, so the first 0.02 s step falls
  // in frame 2, ahead of its updates. The routine has ended by then and adds nothing more.
  EXPECT_EQ(log, (Strings{"Update", "Update", "Routine", "LateUpdate", "LateUpdate", "Late", "Draw", "EndOfFrame",
                          "Fixed", "Update", "Update", "LateUpdate", "LateUpdate", "Late", "Draw"}));
  fixed.Disconnect();
  log.clear();
  Steps(3);
  // Game time goes on from 0.033 s to 0.083 s, enough for three more physics steps had the
  // connection still been open.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Fixed"), 0);
}

// A step that ends its own connection while the steps run leaves the others as they were: each
// later step still runs in that frame (taking one out used to shift the rest, and the next step
// was skipped).
TEST_F(CoreEngine, AStepThatEndsItselfLeavesTheOtherStepsOfTheFrame) {
  std::vector<std::string> ran;
  engine::Connection once;
  // The callback captures the variable by reference because the connection is only assigned to it
  // after the callback has been made.
  once = engine.AddStep(Engine::Step::Late, [&] {
    ran.push_back("once");
    once.Disconnect();
  });
  engine::Connection a = engine.AddStep(Engine::Step::Late, [&] { ran.push_back("a"); });
  engine::Connection b = engine.AddStep(Engine::Step::Late, [&] { ran.push_back("b"); });
  Steps(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"once", "a", "b", "a", "b"}));
}

// A step's connection may outlive its engine; ending it then does nothing.
TEST(CoreEngineSteps, AConnectionEndingAfterItsEngineDoesNothing) {
  engine::Connection late;
  {
    auto gone = std::make_unique<Engine>();
    late = gone->AddStep(Engine::Step::Late, [] {});
  }
  // The engine was destroyed at the end of the block above, so the connection has to cope without
  // it.
  late.Disconnect();
  EXPECT_FALSE(late.connected());
}

TEST_F(CoreEngine, TimeScaleSlowsGameTimeAndPhysicsButNotRealTime) {
  int steps = 0;
  engine::Connection c = engine.AddStep(Engine::Step::Fixed, [&] { ++steps; });
  Time::SetTimeScale(0.2f);
  Steps(60);
  EXPECT_NEAR(Time::time(), 0.2, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
  EXPECT_NEAR(Time::deltaTime(), 0.2f / 60.0f, 1e-7f);
  // Sixty frames of 1/60 s at scale 0.2 make 0.2 s of game time, and 0.2 / 0.02 = 10 physics
  // steps.
  EXPECT_EQ(steps, 10);
  EXPECT_EQ(Time::frameCount(), 60u);
}

TEST(CoreEngineClock, ALongStallIsCutToTheMaximumFrame) {
  Engine e;  // wall-clock frames
  e.Frame(5.0);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 5.0f);
  // Only game time is cut, so one stall cannot push the game far ahead; the unscaled delta still
  // reports the full 5 s.
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
}

TEST_F(CoreEngine, FixedFrameTimeIgnoresTheWallClock) {
  // The 3 s passed in are ignored because the fixture's engine runs at a fixed frame time.
  engine.Frame(3.0);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST(CoreRandom, SameSeedSameSequenceAndRangesHold) {
  engine::Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(engine::Random::Range(0, 10));
  engine::Random::InitState(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::Range(0, 10), first[static_cast<std::size_t>(i)]);
  bool sawLow = false;
  bool sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer range leaves out its upper bound, giving -3 to 3, while the float range below
    // may reach its own.
    const int v = engine::Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    sawLow |= v == -3;
    sawHigh |= v == 3;
    const float f = engine::Random::Range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty integer range returns its lower bound.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

TEST_F(CoreEngine, EngineSeedsTheRandomSource) {
  // The fixture's engine was made with seed 7.
  EXPECT_EQ(engine::Random::seed(), 7u);
}

TEST_F(CoreEngine, DrawListHoldsWhatActiveGraphicsSubmit) {
  engine::NullRenderBackend backend;
  engine.SetRenderBackend(&backend);
  GameObject* shown = GameObject::Create("shown");
  shown->transform().SetLocalPosition({2, 0, 0});
  auto* shape = shown->AddComponent<engine::ShapeRenderer>();
  engine::Shapes::Circle(shape->mesh(), {0, 0}, 0.5f, engine::Color::White(), engine::Affine2::Identity(), 8);
  GameObject* hidden = GameObject::Create("hidden");
  engine::Shapes::Circle(hidden->AddComponent<engine::ShapeRenderer>()->mesh(), {0, 0}, 0.5f, engine::Color::White());
  hidden->SetActive(false);
  Step();
  // An 8-sided fan is 6 triangles; the hidden circle would add its own.
  ASSERT_EQ(engine.drawList().TriangleCount(), 6u);
  // The mesh is built around the origin and the object stands at x = 2, so a submitted vertex lies
  // between 1.5 and 2.5; 0.51 is the radius plus a little for rounding.
  EXPECT_NEAR(engine.drawList().vertices()[0].position.x, 2.0f, 0.51f);
}
