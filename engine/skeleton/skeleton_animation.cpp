/*
 * Carries the played skeleton from its own space into the world through the object's transform,
 * for bone queries, drawing and bounds alike.
 */
#include "engine/skeleton/skeleton_animation.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/transform.hpp"

namespace engine {

Affine2 SkeletonAnimation::SkeletonToWorld() const { return transform().LocalToWorld(); }

Vector2 SkeletonAnimation::BoneWorldPosition(const Bone& bone) const {
  return SkeletonToWorld().Apply(bone.worldPosition());
}

float SkeletonAnimation::BoneWorldRotation(const Bone& bone) const {
  // The angle is read from the combined matrix, so mirroring and uneven scale on the object count
  // too, which adding two angles would miss.
  const Affine2 m = SkeletonToWorld() * bone.world();
  return std::atan2(m.m10, m.m00) * (180.0f / std::numbers::pi_v<float>);
}

void SkeletonAnimation::Submit(DrawList& list) {
  if (skeleton() == nullptr) return;
  // Clearing keeps the buffer's capacity, so later frames can reuse its memory.
  world_.clear();
  skeleton()->AppendTriangles(world_, SkeletonToWorld(), Color::White());
  if (!world_.empty()) list.AddTriangles(DrawSpace::World, sortingLayer(), sortingOrder(), world_);
}

bool SkeletonAnimation::WorldBounds(Vector2& min, Vector2& max) const {
  if (skeleton() == nullptr) return false;
  return skeleton()->Bounds(SkeletonToWorld(), min, max);
}

}  // namespace engine
