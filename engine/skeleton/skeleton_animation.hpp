#pragma once

#include <memory>
#include <vector>

#include "engine/math/affine2.hpp"
#include "engine/render/graphic.hpp"
#include "engine/skeleton/skeleton_player.hpp"

namespace engine {

// An animated skeleton on a game object: plays its skeleton every Update with game (scaled)
// time times its own time scale (SkeletonPlayer), and draws the slots' attachments in draw
// order as one block of triangles on its sorting layer and order. Skeleton space maps to the
// world through the object's transform.
class SkeletonAnimation : public Graphic, public SkeletonPlayer {
 public:
  SkeletonAnimation() : SkeletonPlayer(false) {}
  // Builds the skeleton and state for `data` at once.
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : SkeletonPlayer(false) {
    SetData(std::move(data));
  }

  // Skeleton space to world space (the object's transform).
  Affine2 SkeletonToWorld() const;
  // A bone's origin and x-axis direction (degrees) in the world.
  Vector2 BoneWorldPosition(const Bone& bone) const;
  float BoneWorldRotation(const Bone& bone) const;

  void Update() override { PlayFrame(); }
  void Submit(DrawList& list) override;
  // The box around the attachments as posed now (bounding boxes excluded).
  bool WorldBounds(Vector2& min, Vector2& max) const override;

 private:
  std::vector<Vertex> world_;
};

}  // namespace engine
