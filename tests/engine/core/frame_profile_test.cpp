/*
 * Checks that the frame profiler splits a frame's time among sections without losing any or
 * counting it twice, and that its allocation and triangle counts belong to a single frame. Work of
 * a known minimum length is placed in an Update, a physics step and a Submit, and the sample of
 * the last finished frame is then read back. Since a busy wait can overrun but not fall short,
 * sections are compared with lower bounds, and only their sum is compared closely with the total.
 */
#include <chrono>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/frame_profile.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/null_render_backend.hpp"
#include "support/engine_fixture.hpp"

using engine::FrameProfile;
using engine::FrameSample;
using engine::FrameSection;
using engine::FrameSectionScope;

namespace {

// Keeps the CPU busy until the steady clock has moved on by `ms`.
void SpinFor(double ms) {
  const auto start = std::chrono::steady_clock::now();
  // Spinning rather than sleeping gives a lower bound: the loop cannot end before the clock has
  // moved by the full time.
  while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < ms) {
  }
}

double SectionMs(const FrameSample& sample, FrameSection section) {
  return sample.sectionMs[static_cast<std::size_t>(section)];
}

// Runs `work` in its Update.
class Worker : public engine::Component {
 public:
  explicit Worker(std::function<void()> work) : work_(std::move(work)) {}
  void Update() override { work_(); }

 private:
  std::function<void()> work_;
};

// Spends `ms` in its Submit and adds one screen-space triangle pair.
class BusyGraphic : public engine::Graphic {
 public:
  explicit BusyGraphic(double ms) : ms_(ms) {}
  void Submit(engine::DrawList& list) override {
    SpinFor(ms_);
    // Six vertices make two triangles, which is the triangle count the first test expects.
    const engine::Vertex quad[6] = {{{0, 0}, engine::Color::White()},  {{10, 0}, engine::Color::White()},
                                    {{10, 10}, engine::Color::White()}, {{0, 0}, engine::Color::White()},
                                    {{10, 10}, engine::Color::White()}, {{0, 10}, engine::Color::White()}};
    list.AddTriangles(engine::DrawSpace::Screen, 0, 0, quad);
  }

 private:
  double ms_;
};

}  // namespace

class FrameProfileTest : public testing_support::EngineFixture {
 protected:
  // The backend is a member so that it is still there for the frames stepped in the test bodies.
  FrameProfileTest() { engine.SetRenderBackend(&backend); }
  engine::NullRenderBackend backend;
};

TEST_F(FrameProfileTest, EverySectionGetsItsOwnTimeAndTheyAddUpToTheFrame) {
  engine::GameObject* go = engine::GameObject::Create("busy");
  // Skeleton work that opens a UI section inside it: the inner time must not count twice.
  go->AddComponent<Worker>([] {
    const FrameSectionScope skeletons(FrameSection::Skeletons);
    SpinFor(0.3);
    // From here until the lambda returns, time goes to Ui and the enclosing Skeletons scope is
    // paused. The scopes then close in reverse order, Ui first.
    const FrameSectionScope ui(FrameSection::Ui);
    SpinFor(0.4);
  });
  go->AddComponent<BusyGraphic>(0.2);
  engine::Connection physics = engine.AddStep(engine::Engine::Step::Fixed, [] { SpinFor(0.25); });

  // 1/60 s frames and 0.02 s steps: the second frame is the first with a physics step.
  Steps(2);
  const FrameSample& sample = FrameProfile::last();
  EXPECT_EQ(sample.frame, engine::Time::frameCount());
  const double sum = std::accumulate(sample.sectionMs.begin(), sample.sectionMs.end(), 0.0);
  // Were the nested 0.4 ms charged to both Skeletons and Ui, the sum would exceed the total by at
  // least that much.
  EXPECT_NEAR(sum, sample.totalMs, 1e-6);
  EXPECT_GE(SectionMs(sample, FrameSection::Physics), 0.25);
  EXPECT_GE(SectionMs(sample, FrameSection::Skeletons), 0.3);
  EXPECT_GE(SectionMs(sample, FrameSection::Ui), 0.4);
  EXPECT_GE(SectionMs(sample, FrameSection::Draw), 0.2);
  EXPECT_EQ(SectionMs(sample, FrameSection::Particles), 0.0) << "no particle system ran";
  // No scope here opens Logic, yet it is above zero: it receives frame time that the other
  // sections do not claim.
  EXPECT_GT(SectionMs(sample, FrameSection::Logic), 0.0);
  for (const double ms : sample.sectionMs) EXPECT_GE(ms, 0.0);
  EXPECT_EQ(sample.triangles, 2u);
}

TEST_F(FrameProfileTest, AFrameWithoutPhysicsStepsChargesNothingToPhysics) {
  engine::Connection physics = engine.AddStep(engine::Engine::Step::Fixed, [] { SpinFor(0.25); });
  Step();  // 1/60 s is short of the first 0.02 s step
  // A single step would cost at least 0.25 ms, so staying below that shows none ran. Zero is not
  // demanded, as the section may still take a moment.
  EXPECT_LT(SectionMs(FrameProfile::last(), FrameSection::Physics), 0.25);
}

TEST_F(FrameProfileTest, OutsideAFrameSectionsDoNothing) {
  Step();
  // This is a copy, so the comparisons below are made against the old values and not against the
  // profiler's current sample.
  const FrameSample before = FrameProfile::last();
  EXPECT_FALSE(FrameProfile::Enter(FrameSection::Particles));
  {
    const FrameSectionScope particles(FrameSection::Particles);
    SpinFor(0.1);
  }
  // Leaving with no section open must also be harmless.
  FrameProfile::Leave();
  EXPECT_EQ(FrameProfile::last().frame, before.frame);
  EXPECT_EQ(FrameProfile::last().sectionMs, before.sectionMs);
}

TEST_F(FrameProfileTest, AllocationsAreCountedPerFrame) {
  int perFrame = 5;
  // The counter is captured by reference, so changing perFrame between steps changes what the same
  // worker does.
  engine::GameObject::Create("allocator")->AddComponent<Worker>([&] {
    for (int i = 0; i < perFrame; ++i) FrameProfile::CountAllocation();
  });
  Step();
  EXPECT_EQ(FrameProfile::last().allocations, 5);
  EXPECT_TRUE(FrameProfile::countsAllocations());
  perFrame = 0;
  Step();
  EXPECT_EQ(FrameProfile::last().allocations, 0) << "the count starts again every frame";
}
