/*
 * Owns a skeleton and its animation state, which are built and cleared together, so testing one
 * covers both. Each frame advances the state by scaled time, writes the local pose, lets listeners
 * change it and then computes world transforms.
 */
#include "engine/skeleton/skeleton_player.hpp"

#include "engine/core/frame_profile.hpp"
#include "engine/core/time.hpp"

namespace engine {

void SkeletonPlayer::SetData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  Initialize(true);
}

bool SkeletonPlayer::Initialize(bool overwrite) {
  if (data_ == nullptr) {
    state_.reset();
    skeleton_.reset();
    return false;
  }
  if (skeleton_ != nullptr && !overwrite) return true;
  state_ = std::make_unique<AnimationState>(data_);
  skeleton_ = std::make_unique<Skeleton>(data_);
  return true;
}

void SkeletonPlayer::Advance(float delta) {
  if (state_ == nullptr) return;
  state_->Update(delta);
  // A listener told of the update may have replaced or cleared the data.
  if (state_ != nullptr) ApplyAndPose();
}

void SkeletonPlayer::ApplyNow() {
  if (state_ != nullptr) ApplyAndPose();
}

void SkeletonPlayer::PlayFrame() {
  const FrameSectionScope measured(FrameSection::Skeletons);
  const float delta = unscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(delta * timeScale_);
}

void SkeletonPlayer::ApplyAndPose() {
  state_->Apply(*skeleton_);
  updateLocal_.Invoke(*skeleton_);
  // A listener may have cleared the data through SetData, which destroys the skeleton, so the
  // pointer is tested again.
  if (skeleton_ != nullptr) skeleton_->UpdateWorldTransform();
}

}  // namespace engine
