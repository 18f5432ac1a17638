#include "engine/lightning/lightning_bolt_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Forks leave their parent at this angle (either side). Their length is a multiple of the segment
// they grow from, so forks made early are long and get split as often as the trunk, and late ones
// stay short twigs; never more than half of what the parent still has to go.
constexpr float kForkMinAngle = 18.0f;
constexpr float kForkMaxAngle = 42.0f;
constexpr float kForkMinLength = 0.6f;
constexpr float kForkMaxLength = 1.1f;
constexpr float kForkMaxRemaining = 0.5f;
// A fork starts at this share of its parent's width there and is drawn a little dimmer.
constexpr float kForkWidthShare = 0.55f;
constexpr float kForkAlphaShare = 0.8f;
// Forks of forks, and no deeper; a cap on forks keeps a very forked bolt within the frame's budget.
constexpr int kMaxForkDepth = 2;
constexpr std::size_t kMaxForks = 24;
// The core never gets thinner on screen than this many pixels, or it flickers out between pixels.
constexpr float kMinCorePixels = 1.2f;
// The glow is wide and soft enough to follow every other point, which halves its triangles.
constexpr std::size_t kGlowStride = 2;
constexpr std::size_t kReservedBolts = 16;
constexpr std::size_t kReservedVertices = 4096;

Vector2 Rotate(Vector2 v, float degrees) {
  const float c = std::cos(degrees * kDegToRad);
  const float s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Fade-in over the first fadePercent of the life, fade-out over the last.
float FadeAt(const LightningBoltParameters& p, float seen) {
  const float fadeTime = p.lifeTime * std::clamp(p.fadePercent, 0.0f, 0.5f);
  if (!(fadeTime > 0.0f)) return 1.0f;
  if (seen < fadeTime) return std::max(seen / fadeTime, 0.0f);
  const float left = p.lifeTime - seen;
  if (left < fadeTime) return std::max(left / fadeTime, 0.0f);
  return 1.0f;
}

// How far along the bolt is drawn, 0..1: growthMultiplier stretches the growth over that share
// of the fade-in time.
float GrowthAt(const LightningBoltParameters& p, float seen) {
  const float growTime = p.lifeTime * std::clamp(p.fadePercent, 0.0f, 0.5f) * std::max(p.growthMultiplier, 0.0f);
  if (!(growTime > 0.0f)) return 1.0f;
  return std::clamp(seen / growTime, 0.0f, 1.0f);
}

// For a stroke through every `stride`-th point (and the last), the offset from each of those points
// to the stroke's left edge at a half-width of 1. Inner points take the mean of their two segment
// normals, lengthened so both edges stay parallel to their segments, up to a limit for sharp turns.
// Worked out once per bolt, so drawing a frame needs no square roots.
void ComputeMiters(const std::vector<Vector2>& points, std::size_t stride, std::vector<Vector2>& out) {
  constexpr float kMiterLimit = 3.0f;
  const std::size_t last = points.size() - 1;
  out.assign(points.size(), Vector2{});
  auto normalOf = [&](std::size_t a, std::size_t b) {
    const Vector2 d = (points[b] - points[a]).Normalized();
    return Vector2{-d.y, d.x};
  };
  std::size_t before = 0;
  for (std::size_t i = 0;; i = std::min(i + stride, last)) {
    if (i == 0) {
      out[0] = normalOf(0, std::min(stride, last));
    } else if (i == last) {
      out[i] = normalOf(before, i);
    } else {
      const Vector2 in = normalOf(before, i);
      const Vector2 onward = normalOf(i, std::min(i + stride, last));
      Vector2 miter = (in + onward).Normalized();
      if (miter.SqrMagnitude() < 0.5f) miter = onward;  // the stroke doubles back on itself
      out[i] = miter * std::min(1.0f / std::max(Vector2::Dot(miter, onward), 1e-3f), kMiterLimit);
    }
    if (i == last) break;
    before = i;
  }
}

bool Overlaps(Vector2 aMin, Vector2 aMax, const WorldRect& b) {
  return aMin.x <= b.max.x && aMax.x >= b.min.x && aMin.y <= b.max.y && aMax.y >= b.min.y;
}

}  // namespace

LightningBoltRenderer::LightningBoltRenderer() {
  bolts_.reserve(kReservedBolts);
  vertices_.reserve(kReservedVertices);
  // The most one branch can be split into: a split pass never needs to grow these.
  scratchPoints_.reserve((std::size_t{1} << kMaxGenerations) + 1);
  forkRequests_.reserve(std::size_t{1} << kMaxGenerations);
}

void LightningBoltRenderer::SetCamera(const Camera* camera) { camera_.Reset(camera); }

void LightningBoltRenderer::CreateLightningBolts(const std::vector<LightningBoltParameters>& bolts) {
  for (const LightningBoltParameters& params : bolts) {
    if (live_ == bolts_.size()) bolts_.emplace_back();
    Bolt& bolt = bolts_[live_++];
    bolt.params = params;
    bolt.age = 0.0f;
    if (bolt.params.generations < 0 || bolt.params.generations > kMaxGenerations) {
      spdlog::debug("Lightning bolt asks for {} generations; using 0..{}", bolt.params.generations, kMaxGenerations);
      bolt.params.generations = std::clamp(bolt.params.generations, 0, kMaxGenerations);
    }
    if (!bolt.params.random) {
      // Seeded from the game's source so a headless run with a fixed seed still repeats.
      if (!fallbackRandom_) fallbackRandom_ = std::make_shared<LightningRandom>(static_cast<std::uint32_t>(Random::NextBits()));
      bolt.params.random = fallbackRandom_;
    }
    Generate(bolt);
  }
}

void LightningBoltRenderer::ReserveBranches(Bolt& bolt) {
  // Every branch a bolt may have, each sized for the most points a branch can get (no fork
  // outgrows the trunk): a reused bolt with no more generations than before never allocates.
  bolt.branches.resize(kMaxForks + 1);
  const std::size_t most = (std::size_t{1} << bolt.params.generations) + 1;
  for (Branch& branch : bolt.branches) {
    branch.points.reserve(most);
    branch.keys.reserve(most);
    branch.miters.reserve(most);
    branch.glowMiters.reserve(most);
  }
}

LightningBoltRenderer::Branch& LightningBoltRenderer::NewBranch(Bolt& bolt) {
  Branch& branch = bolt.branches[bolt.branchCount++];
  branch.points.clear();
  branch.keys.clear();
  return branch;
}

void LightningBoltRenderer::Generate(Bolt& bolt) {
  const LightningBoltParameters& p = bolt.params;
  LightningRandom& random = *p.random;
  bolt.branchCount = 0;
  ReserveBranches(bolt);

  Branch& trunk = NewBranch(bolt);
  trunk.points.push_back(p.start);
  trunk.points.push_back(p.end);
  trunk.startWidth = p.trunkWidth;
  trunk.endWidth = p.trunkWidth * p.endWidthMultiplier;
  trunk.chaos = p.chaosFactor;
  trunk.depth = 0;
  trunk.parent = 0;
  trunk.rootAt = 0.0f;

  for (int generation = 0; generation < p.generations; ++generation) {
    // Forks made in this pass only start splitting in the next one.
    const std::size_t existing = bolt.branchCount;
    for (std::size_t b = 0; b < existing; ++b) {
      forkRequests_.clear();
      {
        // Split every segment of this branch, noting where forks will grow.
        Branch& branch = bolt.branches[b];
        const std::vector<Vector2>& pts = branch.points;
        const float lastIndex = static_cast<float>(pts.size() - 1);
        const float chance = branch.depth == 0 ? p.forkedness : 0.5f * p.forkedness;
        scratchPoints_.clear();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
          const Vector2 a = pts[i];
          const Vector2 c = pts[i + 1];
          const Vector2 along = c - a;
          const Vector2 normal{-along.y, along.x};  // as long as the segment
          const Vector2 mid = (a + c) * 0.5f + normal * (branch.chaos * random.Range(-1.0f, 1.0f));
          scratchPoints_.push_back(a);
          scratchPoints_.push_back(mid);
          if (branch.depth < kMaxForkDepth && random.Value() < chance) {
            // The midpoint keeps its place along the branch through later splits, so its share of
            // the branch (in points) is fixed now.
            forkRequests_.push_back(
                {mid, along.Normalized(), along.Magnitude(), (static_cast<float>(i) + 0.5f) / lastIndex});
          }
        }
        scratchPoints_.push_back(pts.back());
        branch.points.assign(scratchPoints_.begin(), scratchPoints_.end());
      }
      for (const ForkRequest& request : forkRequests_) {
        if (bolt.branchCount == bolt.branches.size()) break;  // kMaxForks reached
        const Branch& parent = bolt.branches[b];
        const Vector2 parentEnd = parent.points.back();
        const float parentWidth = std::lerp(parent.startWidth, parent.endWidth, request.at);
        const float side = random.Value() < 0.5f ? -1.0f : 1.0f;
        const Vector2 direction = Rotate(request.direction, side * random.Range(kForkMinAngle, kForkMaxAngle));
        const float length = std::min(request.segmentLength * random.Range(kForkMinLength, kForkMaxLength),
                                      Vector2::Distance(request.root, parentEnd) * kForkMaxRemaining);
        if (!(length > 1e-4f)) continue;
        Branch& fork = NewBranch(bolt);
        fork.points.push_back(request.root);
        fork.points.push_back(request.root + direction * length);
        fork.startWidth = parentWidth * kForkWidthShare;
        fork.endWidth = fork.startWidth * p.endWidthMultiplier;
        fork.chaos = p.forkChaosFactor;
        fork.depth = parent.depth + 1;
        fork.parent = b;
        fork.rootAt = request.at;
      }
    }
  }

  // Growth keys: arc length along each branch, a fork continuing from where it leaves its parent,
  // so every branch reaches its tip as the trunk reaches the end. Parents come before their forks.
  bolt.boundsMin = bolt.boundsMax = p.start;
  float widest = 0.0f;
  for (std::size_t b = 0; b < bolt.branchCount; ++b) {
    Branch& branch = bolt.branches[b];
    float rootKey = 0.0f;
    if (b != 0) {
      const Branch& parent = bolt.branches[branch.parent];
      const auto at = static_cast<std::size_t>(std::lround(branch.rootAt * static_cast<float>(parent.keys.size() - 1)));
      rootKey = parent.keys[std::min(at, parent.keys.size() - 1)];
    }
    branch.keys.resize(branch.points.size());
    float length = 0.0f;
    branch.keys[0] = 0.0f;
    for (std::size_t i = 1; i < branch.points.size(); ++i) {
      length += Vector2::Distance(branch.points[i - 1], branch.points[i]);
      branch.keys[i] = length;
    }
    for (float& key : branch.keys) key = length > 0.0f ? rootKey + (1.0f - rootKey) * key / length : 1.0f;
    branch.keys[0] = rootKey;
    for (const Vector2 point : branch.points) {
      bolt.boundsMin = {std::min(bolt.boundsMin.x, point.x), std::min(bolt.boundsMin.y, point.y)};
      bolt.boundsMax = {std::max(bolt.boundsMax.x, point.x), std::max(bolt.boundsMax.y, point.y)};
    }
    widest = std::max(widest, std::max(branch.startWidth, branch.endWidth));
    ComputeMiters(branch.points, 1, branch.miters);
    ComputeMiters(branch.points, kGlowStride, branch.glowMiters);
  }
  const float margin = 0.5f * widest * std::max(p.glowWidthMultiplier, 1.0f);
  bolt.boundsMin -= Vector2{margin, margin};
  bolt.boundsMax += Vector2{margin, margin};
}

void LightningBoltRenderer::Update() {
  const float dt = Time::deltaTime();
  for (std::size_t i = 0; i < live_;) {
    Bolt& bolt = bolts_[i];
    bolt.age += dt;
    if (bolt.age >= bolt.params.delay + std::max(bolt.params.lifeTime, 0.0f)) {
      // Drop it but keep its buffers: the swapped-out bolt becomes the next one reused.
      bolt.params.random.reset();
      std::swap(bolts_[i], bolts_[live_ - 1]);
      --live_;
      continue;
    }
    ++i;
  }
}

void LightningBoltRenderer::Submit(DrawList& list) {
  if (live_ == 0) return;
  vertices_.clear();
  const Camera* camera = camera_.Get();
  float minCoreWidth = 0.0f;
  WorldRect visible;
  if (camera != nullptr) {
    const CameraView view = camera->View();
    const float pixelsPerUnit = view.PixelsPerUnit();
    if (pixelsPerUnit > 0.0f) minCoreWidth = kMinCorePixels / pixelsPerUnit;
    visible = view.VisibleRect();
  }
  // All glow first, then all cores, so no bolt's glow washes over another's core.
  for (const bool glow : {true, false}) {
    for (std::size_t i = 0; i < live_; ++i) {
      const Bolt& bolt = bolts_[i];
      if (camera != nullptr && !Overlaps(bolt.boundsMin, bolt.boundsMax, visible)) continue;
      AppendBolt(bolt, glow, minCoreWidth);
    }
  }
  if (!vertices_.empty()) list.AddTriangles(DrawSpace::World, sortingLayer(), sortingOrder(), vertices_);
}

void LightningBoltRenderer::AppendBolt(const Bolt& bolt, bool glow, float minCoreWidth) {
  const LightningBoltParameters& p = bolt.params;
  const float seen = bolt.age - p.delay;
  if (seen < 0.0f || seen >= p.lifeTime) return;
  const float fade = FadeAt(p, seen);
  const float alpha = fade * std::clamp(glow ? p.glowIntensity : p.intensity, 0.0f, 1.0f);
  if (!(alpha > 0.0f)) return;
  const float grown = GrowthAt(p, seen);
  const float widthScale = glow ? std::max(p.glowWidthMultiplier, 0.0f) : 1.0f;
  const Color base = glow ? kGlowColor : kCoreColor;
  for (std::size_t b = 0; b < bolt.branchCount; ++b) {
    const Branch& branch = bolt.branches[b];
    if (grown <= branch.keys.front()) continue;
    AppendBranch(branch, glow, grown, minCoreWidth, widthScale,
                 base.WithAlpha(branch.depth == 0 ? alpha : alpha * kForkAlphaShare));
  }
}

void LightningBoltRenderer::AppendBranch(const Branch& branch, bool glow, float grown, float minCoreWidth,
                                         float widthScale, Color color) {
  const std::vector<Vector2>& points = branch.points;
  const std::vector<float>& keys = branch.keys;
  const std::vector<Vector2>& miters = glow ? branch.glowMiters : branch.miters;
  const std::size_t last = points.size() - 1;
  const std::size_t stride = glow ? kGlowStride : 1;
  const float rootKey = keys.front();
  const float keySpan = 1.0f - rootKey;
  auto halfWidthAt = [&](float key) {
    const float along = keySpan > 0.0f ? std::clamp((key - rootKey) / keySpan, 0.0f, 1.0f) : 1.0f;
    return 0.5f * widthScale * std::max(std::lerp(branch.startWidth, branch.endWidth, along), minCoreWidth);
  };
  auto quad = [&](Vector2 p0, Vector2 off0, Vector2 p1, Vector2 off1) {
    const Vertex a0{p0 + off0, color}, b0{p0 - off0, color}, a1{p1 + off1, color}, b1{p1 - off1, color};
    vertices_.insert(vertices_.end(), {a0, b0, a1, a1, b0, b1});
  };

  Vector2 from = points.front();
  Vector2 fromOffset = miters.front() * halfWidthAt(rootKey);
  std::size_t fromIndex = 0;
  while (fromIndex < last) {
    const std::size_t to = std::min(fromIndex + stride, last);
    if (keys[to] <= grown) {
      const Vector2 offset = miters[to] * halfWidthAt(keys[to]);
      quad(from, fromOffset, points[to], offset);
      from = points[to];
      fromOffset = offset;
      fromIndex = to;
      continue;
    }
    // The growing tip: cut inside the one original segment that holds the growth key, with a
    // square end.
    std::size_t j = fromIndex + 1;
    while (j < to && keys[j] <= grown) ++j;
    const float span = keys[j] - keys[j - 1];
    const Vector2 tip = Vector2::Lerp(points[j - 1], points[j], span > 0.0f ? (grown - keys[j - 1]) / span : 1.0f);
    const Vector2 along = (tip - from).Normalized();
    quad(from, fromOffset, tip, Vector2{-along.y, along.x} * halfWidthAt(grown));
    break;
  }
}

std::span<const Vector2> LightningBoltRenderer::TrunkPoints(std::size_t bolt) const {
  if (bolt >= live_ || bolts_[bolt].branchCount == 0) return {};
  return bolts_[bolt].branches[0].points;
}

std::size_t LightningBoltRenderer::ForkCount(std::size_t bolt) const {
  if (bolt >= live_ || bolts_[bolt].branchCount == 0) return 0;
  return bolts_[bolt].branchCount - 1;
}

std::span<const Vector2> LightningBoltRenderer::ForkPoints(std::size_t bolt, std::size_t fork) const {
  if (fork >= ForkCount(bolt)) return {};
  return bolts_[bolt].branches[fork + 1].points;
}

}  // namespace engine
