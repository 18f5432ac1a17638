#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/lightning/lightning_bolt_parameters.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphic.hpp"

namespace engine {

// Draws short-lived lightning bolts in world space (the object's own transform is not used).
// Each bolt waits its delay of game time, is seen for its life time, then is dropped. A bolt's
// shape (and the joins of its strokes) is made once when it is added; its buffers are reused by
// later bolts. All bolts go to the draw list as one block of triangles: every glow band, then
// every core.
class LightningBoltRenderer : public Graphic {
 public:
  // Pale blue-white core and blue-violet glow.
  static constexpr Color kCoreColor = Color::FromHex(0xEEF3FF);
  static constexpr Color kGlowColor = Color::FromHex(0x7C6BFF);
  // Most generations a bolt may ask for.
  static constexpr int kMaxGenerations = 8;

  LightningBoltRenderer();

  // The camera whose view culls bolts that lie wholly off screen and keeps the core at least
  // about one pixel wide; nullptr (the default) draws every bolt at its given widths. Not owned.
  void SetCamera(const Camera* camera);
  // Adds one bolt per description; the shapes are drawn from each description's random source.
  void CreateLightningBolts(const std::vector<LightningBoltParameters>& bolts);
  // Bolts waiting or being seen.
  std::size_t activeBoltCount() const { return live_; }

  // Points of the trunk of the `bolt`-th active bolt (start to end); empty when out of range.
  std::span<const Vector2> TrunkPoints(std::size_t bolt) const;
  // Forks of the `bolt`-th active bolt; 0 when out of range.
  std::size_t ForkCount(std::size_t bolt) const;
  // Points of one fork of the `bolt`-th active bolt, from where it leaves its parent; empty when out of range.
  std::span<const Vector2> ForkPoints(std::size_t bolt, std::size_t fork) const;

  // Advances every bolt by the frame's game time and drops finished ones.
  void Update() override;
  void Submit(DrawList& list) override;

 private:
  // One polyline of a bolt: the trunk (index 0) or a fork.
  struct Branch {
    std::vector<Vector2> points;
    std::vector<float> keys;  // growth position of each point, 0 at the root .. 1 at the tip
    std::vector<Vector2> miters;      // edge offset per point at half-width 1, for the core
    std::vector<Vector2> glowMiters;  // the same for the glow's coarser stroke
    float startWidth = 0.0f;
    float endWidth = 0.0f;
    float chaos = 0.0f;
    int depth = 0;            // 0 for the trunk
    std::size_t parent = 0;   // branch this fork leaves
    float rootAt = 0.0f;      // where it leaves it, as a share of the parent's points
  };
  struct ForkRequest {
    Vector2 root;
    Vector2 direction;
    float segmentLength = 0.0f;
    float at = 0.0f;
  };
  struct Bolt {
    LightningBoltParameters params;
    std::vector<Branch> branches;  // room for the trunk and the most forks; the first branchCount in use
    std::size_t branchCount = 0;
    Vector2 boundsMin;
    Vector2 boundsMax;
    float age = 0.0f;  // game seconds since the bolt was added
  };

  void Generate(Bolt& bolt);
  void ReserveBranches(Bolt& bolt);
  Branch& NewBranch(Bolt& bolt);
  void AppendBolt(const Bolt& bolt, bool glow, float minCoreWidth);
  void AppendBranch(const Branch& branch, bool glow, float grown, float minCoreWidth, float widthScale, Color color);

  std::vector<Bolt> bolts_;  // [0, live_) active, the rest kept for reuse
  std::size_t live_ = 0;
  Ref<const Camera> camera_;
  std::shared_ptr<LightningRandom> fallbackRandom_;
  std::vector<ForkRequest> forkRequests_;
  std::vector<Vertex> vertices_;
  std::vector<Vector2> scratchPoints_;
  std::vector<float> scratchKeys_;
};

}  // namespace engine
