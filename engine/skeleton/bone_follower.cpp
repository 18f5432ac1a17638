/*
 * Copies a bone's place in the world onto the object's transform, finding the bone by name when
 * first needed and keeping it until the name, the target or the skeleton instance changes.
 */
#include "engine/skeleton/bone_follower.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/transform.hpp"

namespace engine {

void BoneFollower::SetSkeletonAnimation(SkeletonAnimation* skeleton) {
  skeleton_.Reset(skeleton);
  bone_ = nullptr;
}

void BoneFollower::SetBoneName(std::string name) {
  boneName_ = std::move(name);
  bone_ = nullptr;
}

Bone* BoneFollower::bone() {
  SkeletonAnimation* animation = skeleton_.Get();
  Skeleton* skeleton = animation != nullptr ? animation->skeleton() : nullptr;
  if (skeleton == nullptr) return nullptr;
  // A name that isn't found leaves bone_ null, so the search runs again on the next call.
  if (bone_ == nullptr || boneOf_ != skeleton) {
    bone_ = skeleton->FindBone(boneName_);
    boneOf_ = skeleton;
  }
  return bone_;
}

bool BoneFollower::Follow() {
  Bone* b = bone();
  if (b == nullptr) return false;
  const Affine2 m = skeleton_->SkeletonToWorld() * b->world();
  Transform& t = transform();
  if (followPosition_) t.SetPosition({m.translation.x, m.translation.y, t.position().z});
  if (followRotation_) t.SetRotation(std::atan2(m.m10, m.m00) * (180.0f / std::numbers::pi_v<float>));
  if (followFlip_) {
    Vector3 s = t.localScale();
    // A negative determinant means the combined matrix mirrors. Taking the absolute value first
    // stops the sign from toggling every frame.
    s.y = m.Determinant() < 0.0f ? -std::abs(s.y) : std::abs(s.y);
    t.SetLocalScale(s);
  }
  return true;
}

}  // namespace engine
