#pragma once

#include <string>

#include "engine/math/affine2.hpp"
#include "engine/math/vector2.hpp"
#include "engine/skeleton/bone_data.hpp"
#include "engine/skeleton/bone_pose.hpp"

namespace engine {

class Skeleton;

// One bone of a live skeleton: its local pose (what animations write) and its world matrix in
// skeleton space (what drawing and followers read), refreshed by Skeleton::UpdateWorldTransform.
// Skeleton space has the skeleton's origin at (0, 0) and includes its flip and scale; the game
// object's transform takes it on into the world.
class Bone {
 public:
  Bone(const BoneData& data, Bone* parent, Skeleton& skeleton)
      : data_(&data), parent_(parent), skeleton_(&skeleton), pose(data.setup) {}

  const BoneData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  // The parent bone, or nullptr for the root.
  Bone* parent() const { return parent_; }
  // True when this bone is `branch` or hangs below it.
  bool IsWithin(const Bone& branch) const {
    for (const Bone* b = this; b != nullptr; b = b->parent_)
      if (b == &branch) return true;
    return false;
  }
  Skeleton& skeleton() const { return *skeleton_; }

  // Local pose back to the setup pose.
  void SetToSetupPose() { pose = data_->setup; }
  // Recomputes the world matrix from the parent's (or the skeleton's, for the root).
  void UpdateWorldTransform();

  // Bone space to skeleton space, as of the last world update.
  const Affine2& world() const { return world_; }
  // The bone's origin in skeleton space.
  Vector2 worldPosition() const { return world_.translation; }
  // Direction of the bone's x axis in skeleton space, degrees counter-clockwise (a flipped
  // skeleton turns a bone pointing right into one pointing left, 180).
  float WorldRotation() const;
  // Length of the bone's x and y axes in skeleton space (signs are lost).
  Vector2 WorldScale() const;
  // A point of bone space in skeleton space, and back.
  Vector2 LocalToSkeleton(Vector2 local) const { return world_.Apply(local); }
  Vector2 SkeletonToLocal(Vector2 point) const;

  // Moves the bone (local x, y) so its origin lands on `point` in skeleton space, then
  // refreshes the world matrices of the whole skeleton so children follow at once.
  void SetPosition(Vector2 point);

 private:
  const BoneData* data_;
  Bone* parent_;
  Skeleton* skeleton_;

 public:
  // The local pose; edit freely (then update the world transform).
  BonePose pose;

 private:
  Affine2 world_;
};

}  // namespace engine
