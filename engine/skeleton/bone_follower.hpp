#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/skeleton/skeleton_animation.hpp"

namespace engine {

// Keeps its object on a bone of a SkeletonAnimation (a held bow, a hit shape): every
// LateUpdate it takes the bone's world position and, if asked, its rotation and its mirroring
// (a flipped skeleton turns the object's y scale negative so its shape mirrors with the bone).
class BoneFollower : public Component {
 public:
  BoneFollower() = default;
  // Follows `boneName` of `skeleton` (which may be set later).
  BoneFollower(SkeletonAnimation* skeleton, std::string boneName)
      : skeleton_(skeleton), boneName_(std::move(boneName)) {}

  SkeletonAnimation* skeletonAnimation() const { return skeleton_.Get(); }
  void SetSkeletonAnimation(SkeletonAnimation* skeleton);
  const std::string& boneName() const { return boneName_; }
  void SetBoneName(std::string name);
  // The followed bone, or nullptr when the skeleton is gone or has no bone of that name.
  Bone* bone();

  bool followPosition() const { return followPosition_; }
  void SetFollowPosition(bool value) { followPosition_ = value; }
  bool followRotation() const { return followRotation_; }
  void SetFollowRotation(bool value) { followRotation_ = value; }
  bool followFlip() const { return followFlip_; }
  void SetFollowFlip(bool value) { followFlip_ = value; }

  // Moves the object onto the bone now; false when there is no bone to follow.
  bool Follow();
  void LateUpdate() override { Follow(); }

 private:
  Ref<SkeletonAnimation> skeleton_;
  std::string boneName_;
  Bone* bone_ = nullptr;
  const Skeleton* boneOf_ = nullptr;  // the skeleton bone_ belongs to; a rebuilt one needs a new lookup
  bool followPosition_ = true;
  bool followRotation_ = true;
  bool followFlip_ = false;
};

}  // namespace engine
