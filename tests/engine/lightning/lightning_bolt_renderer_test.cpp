/*
 * Checks lightning bolts from their creation to the vertices they draw. A test fills in
 * LightningBoltParameters and hands them to the renderer, which builds the trunk and fork points
 * at once, so shape tests read those without stepping a frame. Tests of timing, growth, fading and
 * width step the engine and then read the draw list, where the bolts are found by their sorting
 * layer and split into core and glow by color. Bolts stay in the renderer until their life is
 * over, so loops that draw let each case run out before the next one starts.
 */
#include "engine/lightning/lightning_bolt_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/null_render_backend.hpp"
#include "support/engine_fixture.hpp"

namespace engine {
namespace {

constexpr int kBoltLayer = 9;
constexpr float kFrame = 1.0f / 60.0f;

// Alpha is left out because fading changes it, while red, green and blue still tell core from
// glow.
bool SameRgb(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A straight, unforked bolt along +x from the origin, so drawn extents can be read off directly.
LightningBoltParameters Straight(float length = 4.0f) {
  LightningBoltParameters p;
  p.start = {0, 0};
  p.end = {length, 0};
  p.generations = 3;
  p.lifeTime = 1.2f;
  p.delay = 0.0f;
  p.chaosFactor = 0.0f;
  p.forkChaosFactor = 0.0f;
  p.forkedness = 0.0f;
  p.trunkWidth = 0.1f;
  p.intensity = 0.9f;
  p.glowIntensity = 0.3f;
  p.glowWidthMultiplier = 4.0f;
  // With no fade and no growth the bolt is drawn whole and at full strength from its first visible
  // frame; tests of either effect set their own values.
  p.fadePercent = 0.0f;
  p.growthMultiplier = 0.0f;
  p.endWidthMultiplier = 0.5f;
  p.random = std::make_shared<LightningRandom>(11u);
  return p;
}

// A jagged, forked bolt as a lightning thrower would make it.
LightningBoltParameters Jagged(std::uint32_t seed) {
  LightningBoltParameters p;
  p.start = {0, 4};
  p.end = {0.5f, -4};
  p.generations = 5;
  p.chaosFactor = 0.2f;
  p.forkChaosFactor = 0.2f;
  p.forkedness = 0.4f;
  p.random = std::make_shared<LightningRandom>(seed);
  return p;
}

class LightningBolts : public testing_support::EngineFixture {
 protected:
  LightningBolts() {
    engine.SetRenderBackend(&backend);
    bolts = GameObject::Create("bolts")->AddComponent<LightningBoltRenderer>();
    bolts->SetSortingLayer(kBoltLayer);
  }
  // Tests change the time scale, and a failed ASSERT leaves the test early, so the scale is put
  // back here rather than only in the test body.
  ~LightningBolts() override { Time::SetTimeScale(1.0f); }

  void Add(const LightningBoltParameters& p) { bolts->CreateLightningBolts({p}); }

  // The bolts' vertices in the last frame's draw list; empty when they drew nothing.
  std::vector<Vertex> Drawn() const {
    std::vector<Vertex> out;
    const DrawList& list = engine.drawList();
    for (const DrawItem& item : list.items()) {
      // The layer keeps out whatever else the frame drew.
      if (item.kind != DrawItem::Kind::Triangles || item.layer != kBoltLayer) continue;
      // An item holds no vertices itself, only a first index and a count into the list's shared
      // array.
      out.insert(out.end(), list.vertices().begin() + item.first, list.vertices().begin() + item.first + item.count);
    }
    return out;
  }
  static std::vector<Vertex> OfColor(const std::vector<Vertex>& all, Color rgb) {
    std::vector<Vertex> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const Vertex& v) { return SameRgb(v.color, rgb); });
    return out;
  }
  std::vector<Vertex> Core() const { return OfColor(Drawn(), LightningBoltRenderer::kCoreColor); }
  std::vector<Vertex> Glow() const { return OfColor(Drawn(), LightningBoltRenderer::kGlowColor); }

  NullRenderBackend backend;
  LightningBoltRenderer* bolts = nullptr;
};

float FurthestX(const std::vector<Vertex>& v) {
  // With no vertices this start value is returned, far from any length a test expects.
  float x = -1e9f;
  for (const Vertex& p : v) x = std::max(x, p.position.x);
  return x;
}

// Full height of the band drawn across x = `at` (vertices within `slack` of it).
float HeightAt(const std::vector<Vertex>& v, float at, float slack = 1e-3f) {
  // The limits start crossed, so if no vertex lies near x the result is about -2e9 and fails the
  // comparison.
  float lo = 1e9f, hi = -1e9f;
  for (const Vertex& p : v) {
    if (std::abs(p.position.x - at) > slack) continue;
    lo = std::min(lo, p.position.y);
    hi = std::max(hi, p.position.y);
  }
  return hi - lo;
}

TEST_F(LightningBolts, WaitsItsDelayInGameTime) {
  struct Case {
    std::string name;
    float timeScale;
    int framesDark;  // still nothing drawn after these frames
    int framesLit;   // drawn after these
  };
  // A delay of 0.2 s is 12 frames at full speed and 24 at half speed.
  const std::vector<Case> cases{
      {"full speed", 1.0f, 11, 13},
      {"slow motion stretches the wait", 0.5f, 23, 25},
      {"slower still", 0.2f, 59, 61},
  };
  for (const Case& k : cases) {
    Time::SetTimeScale(k.timeScale);
    LightningBoltParameters p = Straight();
    p.delay = 0.2f;
    Add(p);
    Steps(k.framesDark);
    EXPECT_TRUE(Drawn().empty()) << k.name;
    EXPECT_EQ(bolts->activeBoltCount(), 1u) << k.name << ": a waiting bolt is kept";
    Steps(k.framesLit - k.framesDark);
    EXPECT_FALSE(Core().empty()) << k.name;
    Time::SetTimeScale(1.0f);
    // At full speed 120 frames are 2 s, longer than the 1.2 s life, so the next case starts with
    // no bolts.
    Steps(120);
    ASSERT_EQ(bolts->activeBoltCount(), 0u) << k.name;
  }
}

TEST_F(LightningBolts, DropsEachBoltAfterItsDelayAndLife) {
  struct Timing {
    float delay;
    float lifeTime;
    float startY;  // tells the bolts apart
  };
  // Ends at 0.1, 0.45, 0.3 and 0.2 s (the last is seen for no time at all).
  const std::vector<Timing> timings{{0.0f, 0.1f, 1.0f}, {0.25f, 0.2f, 2.0f}, {0.1f, 0.2f, 3.0f}, {0.2f, 0.0f, 4.0f}};
  std::vector<LightningBoltParameters> all;
  for (const Timing& t : timings) {
    LightningBoltParameters p = Straight();
    p.delay = t.delay;
    p.lifeTime = t.lifeTime;
    p.start.y = t.startY;
    all.push_back(p);
  }
  // They go in with one call, so their delays count from the same moment.
  bolts->CreateLightningBolts(all);

  struct Check {
    int frame;
    std::vector<float> liveStarts;
  };
  const std::vector<Check> checks{
      {5, {1, 2, 3, 4}},  // 0.083 s
      {7, {2, 3, 4}},     // 0.117 s
      {11, {2, 3, 4}},    // 0.183 s
      {13, {2, 3}},       // 0.217 s
      {17, {2, 3}},       // 0.283 s
      {19, {2}},          // 0.317 s
      {26, {2}},          // 0.433 s
      {28, {}},           // 0.467 s
  };
  int frame = 0;
  for (const Check& c : checks) {
    // Checks hold frame numbers from the start, so only the difference is stepped.
    Steps(c.frame - frame);
    frame = c.frame;
    std::vector<float> starts;
    for (std::size_t i = 0; i < bolts->activeBoltCount(); ++i) starts.push_back(bolts->TrunkPoints(i).front().y);
    // Sorted because the order of the remaining bolts is not part of what is checked.
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, c.liveStarts) << "frame " << c.frame;
  }
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(LightningBolts, ShapeComesFromTheRandomSource) {
  auto pointsOf = [&](const LightningBoltParameters& p) {
    Add(p);
    const std::span<const Vector2> trunk = bolts->TrunkPoints(bolts->activeBoltCount() - 1);
    // The points are copied, since the span looks into the renderer's storage and more bolts are
    // added before the comparison.
    return std::vector<Vector2>(trunk.begin(), trunk.end());
  };
  const std::vector<Vector2> first = pointsOf(Jagged(42));
  EXPECT_EQ(pointsOf(Jagged(42)), first) << "same seed, same bolt";
  EXPECT_NE(pointsOf(Jagged(43)), first) << "another seed, another bolt";

  // Bolts sharing one source each take their own stretch of its sequence.
  LightningBoltParameters shared = Jagged(42);
  const std::vector<Vector2> a = pointsOf(shared);
  // Copies of the parameters share the random source through its shared_ptr, so the second bolt
  // starts where the first one stopped.
  const std::vector<Vector2> b = pointsOf(shared);
  EXPECT_EQ(a, first);
  EXPECT_NE(b, a);

  // Without a source the renderer makes one; the bolt is still jagged.
  LightningBoltParameters unseeded = Jagged(42);
  unseeded.random.reset();
  const std::vector<Vector2> own = pointsOf(unseeded);
  ASSERT_EQ(own.size(), first.size());
  // On the straight line from (0, 4) to (0.5, -4), x is 0.5 * (4 - y) / 8, for example 0.25 at y =
  // 0. One point off that line is enough to prove the bolt jagged.
  EXPECT_TRUE(std::any_of(own.begin(), own.end(), [](Vector2 q) { return std::abs(q.x - 0.5f * (4.0f - q.y) / 8.0f) > 1e-3f; }));
}

TEST_F(LightningBolts, TrunkHasTwoToTheGenerationsSegmentsFromStartToEnd) {
  struct Case {
    int generations;
    std::size_t segments;
  };
  // The last two cases show the limits: 12 generations give the same 256 segments as 8, and -2
  // gives one segment like 0.
  const std::vector<Case> cases{{0, 1}, {1, 2}, {3, 8}, {5, 32}, {8, 256}, {12, 256}, {-2, 1}};
  for (const Case& k : cases) {
    LightningBoltParameters p = Jagged(5);
    p.generations = k.generations;
    p.start = {-1.25f, 3.7f};
    p.end = {2.5f, -4.1f};
    Add(p);
    const std::span<const Vector2> trunk = bolts->TrunkPoints(bolts->activeBoltCount() - 1);
    ASSERT_EQ(trunk.size(), k.segments + 1) << k.generations << " generations";
    // The ends are compared exactly, not within a tolerance: subdividing may move the points
    // between them but not the ends.
    EXPECT_EQ(trunk.front(), p.start) << k.generations << " generations";
    EXPECT_EQ(trunk.back(), p.end) << k.generations << " generations";
  }
}

TEST_F(LightningBolts, ForkednessDecidesWhetherForksGrow) {
  struct Case {
    float forkedness;
    bool forks;
  };
  const std::vector<Case> cases{{0.0f, false}, {0.5f, true}, {1.0f, true}};
  for (const Case& k : cases) {
    // Several seeds, so "no forks" is not the luck of one.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
      LightningBoltParameters p = Jagged(seed);
      p.forkedness = k.forkedness;
      Add(p);
      EXPECT_EQ(bolts->ForkCount(bolts->activeBoltCount() - 1) > 0, k.forks) << k.forkedness << " seed " << seed;
    }
  }
}

// Largest distance of a point from the straight line through the polyline's ends.
float Bend(std::span<const Vector2> points) {
  const Vector2 a = points.front();
  const Vector2 dir = (points.back() - a).Normalized();
  float most = 0.0f;
  // The direction has length 1, so the cross product is the distance from the line itself. A
  // polyline of two points gives 0.
  for (const Vector2 q : points) most = std::max(most, std::abs(Vector2::Cross(dir, q - a)));
  return most;
}

TEST_F(LightningBolts, TrunkAndForksHaveTheirOwnChaos) {
  struct Case {
    std::string name;
    float trunkChaos;
    float forkChaos;
  };
  const std::vector<Case> cases{{"jagged forks off a straight trunk", 0.0f, 0.3f},
                                {"straight forks off a jagged trunk", 0.3f, 0.0f}};
  for (const Case& k : cases) {
    LightningBoltParameters p = Jagged(21);
    p.chaosFactor = k.trunkChaos;
    p.forkChaosFactor = k.forkChaos;
    p.forkedness = 0.5f;
    Add(p);
    const std::size_t bolt = bolts->activeBoltCount() - 1;
    const std::span<const Vector2> trunk = bolts->TrunkPoints(bolt);
    // Compares two truths, so it demands a bend when the chaos is above zero and a nearly straight
    // trunk when it is zero.
    EXPECT_EQ(Bend(trunk) > 0.05f, k.trunkChaos > 0.0f) << k.name;
    ASSERT_GT(bolts->ForkCount(bolt), 0u) << k.name;
    float forkBend = 0.0f;
    // Starts with the trunk's points and gains each fork's points after that fork is checked, so a
    // fork cannot count as its own origin.
    std::vector<Vector2> earlier(trunk.begin(), trunk.end());
    for (std::size_t f = 0; f < bolts->ForkCount(bolt); ++f) {
      const std::span<const Vector2> fork = bolts->ForkPoints(bolt, f);
      ASSERT_GE(fork.size(), 2u);
      forkBend = std::max(forkBend, Bend(fork));
      // Every fork leaves from a point of the trunk or of an earlier fork, not from the air.
      EXPECT_NE(std::find(earlier.begin(), earlier.end(), fork.front()), earlier.end()) << k.name << " fork " << f;
      earlier.insert(earlier.end(), fork.begin(), fork.end());
    }
    // The limit is lower than the trunk's, and one bent fork is enough to pass it.
    EXPECT_EQ(forkBend > 0.01f, k.forkChaos > 0.0f) << k.name;
  }
  // A fork index past the end gives an empty span.
  EXPECT_TRUE(bolts->ForkPoints(0, 1000).empty());
}

TEST_F(LightningBolts, GrowsFromStartToEndOverTheFadeIn) {
  struct Case {
    std::string name;
    float growthMultiplier;
    int frames;
    float reached;  // share of the way to the end the core is drawn
  };
  // Life 1.2 s with a quarter fading: the fade-in takes 0.3 s, 18 frames.
  const std::vector<Case> cases{
      {"no growth: whole at once", 0.0f, 1, 1.0f},
      {"half-way through the fade-in", 1.0f, 9, 0.5f},
      {"a sixth of the way", 1.0f, 3, 1.0f / 6.0f},
      {"grown at the end of the fade-in", 1.0f, 19, 1.0f},
      {"half the multiplier grows twice as fast", 0.5f, 3, 1.0f / 3.0f},
  };
  for (const Case& k : cases) {
    LightningBoltParameters p = Straight();
    p.fadePercent = 0.25f;
    p.growthMultiplier = k.growthMultiplier;
    Add(p);
    Steps(k.frames);
    const std::vector<Vertex> core = Core();
    ASSERT_FALSE(core.empty()) << k.name;
    EXPECT_NEAR(FurthestX(core) / 4.0f, k.reached, 0.01f) << k.name;
    EXPECT_NEAR(FurthestX(Glow()) / 4.0f, k.reached, 0.01f) << k.name << ": the glow grows with it";
    // 80 more frames are 1.33 s, past the whole 1.2 s life whatever the case has already used.
    Steps(80);
    ASSERT_EQ(bolts->activeBoltCount(), 0u);
  }
}

TEST_F(LightningBolts, FadesInAndOutOverFadePercentOfItsLife) {
  struct Case {
    int frames;
    float fade;
  };
  // Life 1.2 s, fade 0.3 s at each end.
  const std::vector<Case> cases{{6, 1.0f / 3.0f}, {12, 2.0f / 3.0f}, {36, 1.0f}, {60, 2.0f / 3.0f}, {66, 1.0f / 3.0f}};
  for (const Case& k : cases) {
    LightningBoltParameters p = Straight();
    p.fadePercent = 0.25f;
    Add(p);
    Steps(k.frames);
    const std::vector<Vertex> core = Core();
    const std::vector<Vertex> glow = Glow();
    ASSERT_FALSE(core.empty()) << k.frames;
    ASSERT_FALSE(glow.empty()) << k.frames;
    // The fade multiplies each band's own intensity, so at frame 6 the core's alpha is 0.9 / 3 =
    // 0.3 and the glow's 0.3 / 3 = 0.1.
    EXPECT_NEAR(core.front().color.a, p.intensity * k.fade, 0.01f) << k.frames << " frames";
    EXPECT_NEAR(glow.front().color.a, p.glowIntensity * k.fade, 0.01f) << k.frames << " frames";
    Steps(80);
  }
}

TEST_F(LightningBolts, GlowBandLiesUnderATaperingCore) {
  LightningBoltParameters p = Straight();
  p.trunkWidth = 0.2f;
  p.glowWidthMultiplier = 3.0f;
  p.endWidthMultiplier = 0.25f;
  Add(p);
  Step();
  const std::vector<Vertex> all = Drawn();
  const std::vector<Vertex> core = Core();
  const std::vector<Vertex> glow = Glow();
  // Core and glow together account for each vertex, so none has a third color.
  ASSERT_EQ(core.size() + glow.size(), all.size()) << "only core and glow are drawn";
  ASSERT_FALSE(glow.empty());
  EXPECT_TRUE(SameRgb(all.front().color, LightningBoltRenderer::kGlowColor)) << "glow first, so the core covers it";
  EXPECT_TRUE(SameRgb(all.back().color, LightningBoltRenderer::kCoreColor));
  EXPECT_NEAR(HeightAt(core, 0.0f), 0.2f, 1e-4f);
  // The end has a quarter of the start's width: 0.2 * 0.25 = 0.05. The glow is three times the
  // core at both ends, 0.6 and 0.15.
  EXPECT_NEAR(HeightAt(core, 4.0f), 0.05f, 1e-4f);
  EXPECT_NEAR(HeightAt(glow, 0.0f), 0.6f, 1e-4f);
  EXPECT_NEAR(HeightAt(glow, 4.0f), 0.15f, 1e-4f);
}

TEST_F(LightningBolts, CameraCullsBoltsOffItsViewAndKeepsThinCoresVisible) {
  GameObject* eye = GameObject::Create("camera");
  Camera* camera = eye->AddComponent<Camera>();
  camera->SetOrthographicSize(5.0f);  // 960 px over 10 units: 96 px a unit
  struct Case {
    std::string name;
    bool useCamera;
    Vector2 at;
    float trunkWidth;
    bool drawn;
    float startHeight;  // of the core, when drawn
  };
  const std::vector<Case> cases{
      {"in view", true, {-2, 0}, 0.1f, true, 0.1f},
      {"far off view", true, {40, 0}, 0.1f, false, 0.0f},
      {"glow just clear of the left edge", true, {-3.1f, 0}, 0.1f, false, 0.0f},
      {"no camera draws everything", false, {40, 0}, 0.1f, true, 0.1f},
      {"a hair-thin core is widened to a pixel", true, {-2, 0}, 0.001f, true, 1.2f / 96.0f},
      {"but not without a camera", false, {-2, 0}, 0.001f, true, 0.001f},
  };
  for (const Case& k : cases) {
    bolts->SetCamera(k.useCamera ? camera : nullptr);
    LightningBoltParameters p = Straight(1.0f);
    // The bolt is one unit long and ends at the given point, so the case just off the left edge
    // comes nearest to the view with its tapered end.
    p.start = k.at - Vector2{1.0f, 0.0f};
    p.end = k.at;
    p.trunkWidth = k.trunkWidth;
    Add(p);
    Step();
    const std::vector<Vertex> core = Core();
    ASSERT_EQ(!core.empty(), k.drawn) << k.name;
    if (k.drawn) {
      // Measured at the start, where the end taper has not yet narrowed the core.
      EXPECT_NEAR(HeightAt(core, p.start.x), k.startHeight, 1e-4f) << k.name;
    }
    Steps(80);
  }
  // A destroyed camera reads as none.
  bolts->SetCamera(camera);
  GameObject::Destroy(eye);
  Step();
  LightningBoltParameters p = Straight();
  p.start = {40, 0};
  p.end = {44, 0};
  Add(p);
  Step();
  // This bolt lies as far out as the culled case above, so it is drawn only if the dead camera no
  // longer culls.
  EXPECT_FALSE(Core().empty());
}

TEST_F(LightningBolts, FinishedBoltsLendTheirBuffersToNewOnes) {
  LightningBoltParameters p = Jagged(3);
  p.lifeTime = 0.05f;
  Add(p);
  // Kept only to compare addresses; the points are not read through it once the bolt has ended.
  const Vector2* first = bolts->TrunkPoints(0).data();
  // Four frames are 0.067 s, just past the 0.05 s life.
  Steps(4);
  ASSERT_EQ(bolts->activeBoltCount(), 0u);
  p.random = std::make_shared<LightningRandom>(4u);
  Add(p);
  // The same address means the new trunk was written into the finished bolt's storage, not into a
  // fresh allocation.
  EXPECT_EQ(bolts->TrunkPoints(0).data(), first);
  // A bolt index past the active ones gives an empty span, even though buffers are kept for reuse.
  EXPECT_TRUE(bolts->TrunkPoints(1).empty());
}

}  // namespace
}  // namespace engine
