#include "engine/render/particle_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "support/engine_fixture.hpp"

namespace engine {
namespace {

using Settings = ParticleSystem::Settings;

class ParticleSystemTest : public testing_support::EngineFixture {
 protected:
  ParticleSystemTest() {
    holder = GameObject::Create("fx");
    system = holder->AddComponent<ParticleSystem>();
  }
  ~ParticleSystemTest() override { Time::SetTimeScale(1.0f); }

  // Plain settings: one burst of `count` at 0, everything fixed, no randomness that matters.
  static Settings Fixed(int count, float lifetime) {
    Settings s;
    s.duration = 0.0f;
    s.bursts = {{0.0f, count}};
    s.lifetimeMin = s.lifetimeMax = lifetime;
    s.speedMin = s.speedMax = 0.0f;
    s.sizeMin = s.sizeMax = 0.2f;
    return s;
  }

  GameObject* holder = nullptr;
  ParticleSystem* system = nullptr;
};

struct BurstCase {
  const char* name;
  std::vector<ParticleSystem::Burst> bursts;
  int budget;
  int afterPlay;  // particles right after Play
  int afterAll;   // particles once every burst has fired (none has died yet)
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountAtTheirTimeWithinTheBudget) {
  const BurstCase cases[] = {
      {"one burst at start", {{0.0f, 12}}, 64, 12, 12},
      {"a later burst adds", {{0.0f, 5}, {0.2f, 3}}, 64, 5, 8},
      {"only later bursts", {{0.1f, 4}, {0.3f, 4}}, 64, 0, 8},
      {"cut at the budget", {{0.0f, 100}}, 20, 20, 20},
      {"later burst cut at the budget", {{0.0f, 15}, {0.2f, 15}}, 20, 15, 20},
      {"empty budget", {{0.0f, 5}}, 0, 0, 0},
  };
  for (const BurstCase& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s = Fixed(0, 10.0f);
    s.bursts = c.bursts;
    s.duration = 0.5f;
    s.maxParticles = c.budget;
    system->SetSettings(s);
    system->Play();
    EXPECT_EQ(system->particleCount(), c.afterPlay);
    Steps(40);  // two thirds of a second: past every burst, long before any particle dies
    EXPECT_EQ(system->particleCount(), c.afterAll);
    EXPECT_LE(system->particles().size(), static_cast<std::size_t>(c.budget));
  }
}

TEST_F(ParticleSystemTest, RepeatedPlaysNeverGoPastTheBudget) {
  Settings s = Fixed(30, 10.0f);
  s.maxParticles = 40;
  system->SetSettings(s);
  for (int i = 0; i < 5; ++i) {
    system->Play();
    Step();
    EXPECT_EQ(system->particleCount(), 30);  // Play starts afresh, so plays do not pile up
  }
}

struct LifeCase {
  const char* name;
  float timeScale;
  bool useRealTime;
  int framesAlive;  // still alive after this many frames at 60 a second
  int framesDead;   // gone after this many
};

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetimeInTheChosenTime) {
  const LifeCase cases[] = {
      {"game time, normal speed", 1.0f, false, 28, 32},
      {"game time, slow motion", 0.2f, false, 145, 155},
      {"real time through slow motion", 0.2f, true, 28, 32},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Time::SetTimeScale(c.timeScale);
    Settings s = Fixed(4, 0.5f);
    s.useRealTime = c.useRealTime;
    system->SetSettings(s);
    system->Play();
    Steps(c.framesAlive);
    EXPECT_EQ(system->particleCount(), 4);
    EXPECT_TRUE(system->isPlaying());
    Steps(c.framesDead - c.framesAlive);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
  }
}

TEST_F(ParticleSystemTest, GravityPullsDownAndTheConeFollowsTheUpAxis) {
  struct Case {
    const char* name;
    float rotation;  // of the object, degrees
    float speed;
    float gravity;
    Vector2 expectedAfterOneSecond;
  };
  // Velocity is integrated per frame, so the fall runs a frame's worth ahead of the exact
  // parabola (g dt / 2 per second): the tolerance covers it.
  const Case cases[] = {
      {"falls from rest", 0.0f, 0.0f, 10.0f, {0.0f, -5.0f}},
      {"straight up, no gravity", 0.0f, 2.0f, 0.0f, {0.0f, 2.0f}},
      {"turned left", 90.0f, 2.0f, 0.0f, {-2.0f, 0.0f}},
      {"thrown up and falling back", 0.0f, 5.0f, 10.0f, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder->transform().SetPosition(Vector3{0.0f, 0.0f, 0.0f});
    holder->transform().SetRotation(c.rotation);
    Settings s = Fixed(3, 5.0f);
    s.spread = 0.0f;
    s.speedMin = s.speedMax = c.speed;
    s.gravity = c.gravity;
    system->SetSettings(s);
    system->Play();
    Steps(60);
    ASSERT_EQ(system->particleCount(), 3);
    for (const auto& p : system->particles()) {
      EXPECT_NEAR(p.position.x, c.expectedAfterOneSecond.x, 0.01f);
      EXPECT_NEAR(p.position.y, c.expectedAfterOneSecond.y, 0.1f);
    }
  }
}

TEST_F(ParticleSystemTest, AFloorStopsTheFallWithTheWholeParticleAboveIt) {
  // A wide burst under gravity from just above the floor, growing over life: the lowest edge of
  // every particle keeps on or above the floor every frame, and the sideways speed carries on.
  holder->transform().SetPosition(Vector3{0.0f, 0.05f, 0.0f});
  Settings s = Fixed(40, 2.0f);
  s.spread = 300.0f;
  s.speedMin = 2.0f;
  s.speedMax = 6.0f;
  s.gravity = 9.0f;
  s.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 3.0f}};
  system->SetSettings(s);
  system->SetFloor(0.0f);
  system->Play();
  float lowest = 1.0f;
  for (int frame = 0; frame < 90; ++frame) {
    for (const auto& p : system->particles()) lowest = std::min(lowest, p.position.y - 0.5f * system->SizeOf(p));
    Step();
  }
  EXPECT_GE(lowest, -1e-4f);
  int resting = 0;
  for (const auto& p : system->particles()) resting += p.velocity.y == 0.0f ? 1 : 0;
  EXPECT_EQ(resting, system->particleCount()) << "after 1.5 s everything lies on the floor";
  EXPECT_NE(system->particles().front().position.x, 0.0f);

  // Without the floor the same burst falls through.
  system->ClearFloor();
  system->Play();
  Steps(60);
  lowest = 0.0f;
  for (const auto& p : system->particles()) lowest = std::min(lowest, p.position.y);
  EXPECT_LT(lowest, -1.0f);
}

TEST_F(ParticleSystemTest, SpreadKeepsDirectionsInsideTheCone) {
  Settings s = Fixed(64, 5.0f);
  s.spread = 60.0f;  // 30 degrees either side of up
  s.speedMin = s.speedMax = 1.0f;
  system->SetSettings(s);
  system->Play();
  bool leansLeft = false;
  bool leansRight = false;
  for (const auto& p : system->particles()) {
    // cos(30 degrees) = 0.866: nothing further from up than the cone's edge.
    EXPECT_GE(p.velocity.y, 0.866f - 1e-4f);
    leansLeft = leansLeft || p.velocity.x < -0.2f;
    leansRight = leansRight || p.velocity.x > 0.2f;
  }
  EXPECT_TRUE(leansLeft && leansRight);
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirKeysOverLife) {
  Settings s = Fixed(1, 1.0f);
  s.startColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
  s.colorOverLife = {{0.0f, Color::White()}, {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}};
  s.sizeOverLife = {{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}};
  system->SetSettings(s);
  system->Play();
  struct Check {
    int frame;  // frames played so far
    float size;
    float alpha;
  };
  const Check checks[] = {{0, 0.2f, 1.0f}, {15, 0.3f, 0.75f}, {30, 0.4f, 0.5f}, {45, 0.2f, 0.25f}};
  int played = 0;
  for (const Check& c : checks) {
    SCOPED_TRACE(c.frame);
    Steps(c.frame - played);
    played = c.frame;
    ASSERT_EQ(system->particleCount(), 1);
    const auto& p = system->particles()[0];
    EXPECT_NEAR(system->SizeOf(p), c.size, 1e-3f);
    const Color got = system->ColorOf(p);
    EXPECT_NEAR(got.r, 1.0f, 1e-4f);
    EXPECT_NEAR(got.g, 0.5f, 1e-4f);  // start colour times white keeps its hue
    EXPECT_NEAR(got.a, c.alpha, 1e-3f);
    // What is drawn carries the same colour.
    DrawList list;
    system->Submit(list);
    ASSERT_FALSE(list.vertices().empty());
    EXPECT_NEAR(list.vertices()[0].color.a, c.alpha, 1e-3f);
  }
}

TEST_F(ParticleSystemTest, SetStartColorTintsNewAndFlyingParticles) {
  const Color yellow(1.0f, 1.0f, 0.0f);
  for (const bool beforePlay : {true, false}) {
    SCOPED_TRACE(beforePlay ? "set before play" : "set while flying");
    system->SetSettings(Fixed(2, 1.0f));
    if (beforePlay) system->SetStartColor(yellow);
    system->Play();
    Step();
    if (!beforePlay) system->SetStartColor(yellow);
    DrawList list;
    system->Submit(list);
    ASSERT_FALSE(list.vertices().empty());
    for (const Vertex& v : list.vertices()) EXPECT_EQ(v.color, yellow);
  }
}

TEST_F(ParticleSystemTest, EachShapeDrawsItsTrianglesThroughTheDrawList) {
  struct Case {
    const char* name;
    ParticleSystem::Shape shape;
    float size;
    std::size_t verticesPerParticle;
  };
  // Small discs are hexagons (four triangles), big ones get twelve rim points (ten triangles).
  const Case cases[] = {{"small disc", ParticleSystem::Shape::Disc, 0.1f, 12},
                        {"big disc", ParticleSystem::Shape::Disc, 0.4f, 30},
                        {"square", ParticleSystem::Shape::Square, 0.2f, 6},
                        {"streak", ParticleSystem::Shape::Streak, 0.05f, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s = Fixed(5, 1.0f);
    s.shape = c.shape;
    s.sizeMin = s.sizeMax = c.size;
    s.speedMin = s.speedMax = 2.0f;  // a streak needs a velocity to have a length
    system->SetSettings(s);
    system->SetSortingLayer(3);
    system->Play();
    DrawList list;
    system->Submit(list);
    EXPECT_EQ(list.vertices().size(), 5 * c.verticesPerParticle);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].layer, 3);
  }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearEndsPlaying) {
  Settings s = Fixed(0, 1.0f);
  s.bursts = {{0.0f, 3}, {0.5f, 3}};
  s.duration = 1.0f;
  system->SetSettings(s);

  system->Play();
  system->Stop();
  Steps(40);  // past the second burst's time: it must not fire
  EXPECT_EQ(system->particleCount(), 3);
  EXPECT_TRUE(system->isPlaying());  // the first three still fly
  Steps(25);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());

  system->Play();
  system->Stop(true);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, PlayingLastsForTheTimelineEvenWithNothingAlive) {
  Settings s = Fixed(0, 0.1f);
  s.bursts = {{0.5f, 2}};
  s.duration = 0.5f;
  system->SetSettings(s);
  system->Play();
  Steps(20);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_TRUE(system->isPlaying());
  Steps(12);  // the burst at 0.5 s fired
  EXPECT_EQ(system->particleCount(), 2);
  Steps(10);
  EXPECT_FALSE(system->isPlaying());
}

}  // namespace
}  // namespace engine
