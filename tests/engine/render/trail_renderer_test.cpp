#include "engine/render/trail_renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "support/engine_fixture.hpp"

namespace engine {
namespace {

std::vector<Vertex> Submitted(TrailRenderer& trail) {
  DrawList list;
  trail.Submit(list);
  return list.vertices();
}

class TrailRendererTest : public testing_support::EngineFixture {
 protected:
  TrailRendererTest() {
    arrow = GameObject::Create("arrow");
    trail = arrow->AddComponent<TrailRenderer>();
  }

  // Runs `frames` frames, moving the arrow to (x0 + k * step, y) before frame k (1-based).
  void Fly(int frames, float step, float x0 = 0.0f, float y = 0.0f) {
    for (int k = 1; k <= frames; ++k) {
      arrow->transform().SetPosition(Vector2{x0 + static_cast<float>(k) * step, y});
      Step();
    }
  }

  GameObject* arrow = nullptr;
  TrailRenderer* trail = nullptr;
};

struct KeepCase {
  const char* name;
  float timeScale;
  float time;
  float minVertexDistance;
  float step;  // distance moved per frame
  int frames;
  int expectedCount;
  std::optional<float> expectedOldestX;
};

class TrailRendererKeeps : public TrailRendererTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(TrailRendererKeeps, PointsLiveForTimeSecondsOfGameTime) {
  const KeepCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  trail->SetTime(c.time);
  trail->SetMinVertexDistance(c.minVertexDistance);
  Fly(c.frames, c.step);
  ASSERT_EQ(trail->positionCount(), c.expectedCount);
  if (c.expectedOldestX) {
    EXPECT_NEAR(trail->GetPosition(0).x, *c.expectedOldestX, 1e-4f);
  }
  for (int i = 1; i < trail->positionCount(); ++i)
    EXPECT_GT(trail->GetPosition(i).x, trail->GetPosition(i - 1).x) << "oldest first";
}

// Frames are 1/60 s of real time; the arrow is at k * step in frame k.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrailRendererKeeps,
    ::testing::Values(
        // Ages (20 - k) / 60 up to 0.11 survive: frames 14..20.
        KeepCase{"YoungerThanTime", 1.0f, 0.11f, 0.05f, 0.1f, 20, 7, 1.4f},
        // Half speed: ages (20 - k) / 120, frames 7..20.
        KeepCase{"SlowMotionKeepsMoreFrames", 0.5f, 0.11f, 0.05f, 0.1f, 20, 14, 0.7f},
        // 0.02 per frame against 0.05: a point every third frame from frame 1.
        KeepCase{"MinVertexDistance", 1.0f, 10.0f, 0.05f, 0.02f, 20, 7, 0.02f},
        KeepCase{"NoTimeNoTrail", 1.0f, 0.0f, 0.05f, 0.1f, 20, 0, std::nullopt}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(TrailRendererTest, AnArrowAtRestStopsDrawingOnceItsPointsAgeAway) {
  trail->SetTime(0.11f);
  Fly(10, 0.1f);
  EXPECT_FALSE(Submitted(*trail).empty());
  // Resting at x 1 since frame 10, the arrow's band runs back to the point of frame 9 until
  // that point is more than 0.11 s old, at frame 16.
  Steps(5);
  EXPECT_FALSE(Submitted(*trail).empty());
  Step();
  EXPECT_TRUE(Submitted(*trail).empty());
}

TEST_F(TrailRendererTest, BandThinsAndFadesByAgeFromTheArrowToTheTail) {
  trail->SetTime(0.2f);
  trail->SetMinVertexDistance(0.01f);
  trail->SetStroke({0.2f, 0.0f, Color::White(), Color::White().WithAlpha(0.0f)});
  Fly(30, 0.1f);  // points at x 1.8 (0.2 s old) .. 3.0 (new)
  // Moved after the frame: the head is drawn where the arrow is, ahead of the last point.
  arrow->transform().SetPosition(Vector2{3.05f, 0.0f});
  const std::vector<Vertex> v = Submitted(*trail);
  ASSERT_FALSE(v.empty());
  bool sawHead = false;
  for (const Vertex& x : v) {
    if (x.position.x > 3.0f + 1e-4f) {
      sawHead = true;
      EXPECT_NEAR(x.color.a, 1.0f, 1e-5f);
      EXPECT_NEAR(std::abs(x.position.y), 0.1f, 1e-5f);
      continue;
    }
    // Speed is even, so age grows with the distance behind the last point: 1.2 units per 0.2 s.
    const float age = (3.0f - x.position.x) / 1.2f;
    EXPECT_NEAR(x.color.a, 1.0f - age, 1e-3f) << "at x " << x.position.x;
    EXPECT_NEAR(std::abs(x.position.y), 0.1f * (1.0f - age), 1e-3f) << "at x " << x.position.x;
    EXPECT_GT(x.position.x, 1.8f - 1e-4f) << "nothing older than `time`";
  }
  EXPECT_TRUE(sawHead);
}

struct ForgetCase {
  const char* name;
  // What the pool does between the old flight and the new one (nothing: the fault to avoid).
  std::function<void(GameObject&, TrailRenderer&)> reuse;
  bool streaks;
};

class TrailRendererReuse : public TrailRendererTest, public ::testing::WithParamInterface<ForgetCase> {};

TEST_P(TrailRendererReuse, APooledArrowOnANewFlightDrawsNoStreakFromItsOldPlace) {
  trail->SetTime(1.0f);
  Fly(10, 0.1f);  // old flight, ends at x 1
  ASSERT_GT(trail->positionCount(), 1);
  GetParam().reuse(*arrow, *trail);
  Fly(3, 0.05f, -5.0f, 3.0f);  // new flight from (-5, 3)
  const std::vector<Vertex> v = Submitted(*trail);
  ASSERT_FALSE(v.empty());
  bool nearOldPlace = false;
  for (const Vertex& x : v) nearOldPlace = nearOldPlace || x.position.x > -4.0f;
  EXPECT_EQ(nearOldPlace, GetParam().streaks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrailRendererReuse,
    ::testing::Values(ForgetCase{"Clear", [](GameObject&, TrailRenderer& used) { used.Clear(); }, false},
                      ForgetCase{"ObjectSwitchedOffAndOn",
                                 [](GameObject& o, TrailRenderer&) {
                                   o.SetActive(false);
                                   o.SetActive(true);
                                 },
                                 false},
                      ForgetCase{"NothingDone", [](GameObject&, TrailRenderer&) {}, true}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace engine
