/*
 * Builds each bone's skeleton-space matrix by chaining its local pose onto the parent's matrix,
 * and reads angles, scales and point conversions from that stored result. A pose edit shows only
 * after an update, and a parent has to be updated before its children.
 */
#include "engine/skeleton/bone.hpp"

#include <cmath>
#include <numbers>

#include "engine/skeleton/skeleton.hpp"

namespace engine {

void Bone::UpdateWorldTransform() {
  const Affine2 local = Affine2::TRS({pose.x, pose.y}, pose.rotation, {pose.scaleX, pose.scaleY});
  if (parent_ != nullptr) {
    world_ = parent_->world_ * local;
  } else {
    const Affine2 skeletonScale{skeleton_->scaleX(), 0.0f, 0.0f, skeleton_->scaleY(), {}};
    world_ = skeletonScale * local;
  }
}

float Bone::WorldRotation() const {
  return std::atan2(world_.m10, world_.m00) * (180.0f / std::numbers::pi_v<float>);
}

Vector2 Bone::WorldScale() const {
  return {std::hypot(world_.m00, world_.m10), std::hypot(world_.m01, world_.m11)};
}

Vector2 Bone::SkeletonToLocal(Vector2 point) const {
  // A matrix that cannot be inverted, such as one with a zero scale, gives (0, 0).
  const auto inverse = world_.Inverse();
  return inverse ? inverse->Apply(point) : Vector2{};
}

void Bone::SetPosition(Vector2 point) {
  // The local position lives in the parent's bone space (for the root: skeleton space
  // before the skeleton's own scale).
  Affine2 parentWorld{skeleton_->scaleX(), 0.0f, 0.0f, skeleton_->scaleY(), {}};
  if (parent_ != nullptr) parentWorld = parent_->world_;
  // Without an inverse the pose stays as it was, though the refresh below still runs.
  if (const auto inverse = parentWorld.Inverse()) {
    const Vector2 local = inverse->Apply(point);
    pose.x = local.x;
    pose.y = local.y;
  }
  skeleton_->UpdateWorldTransform();
}

}  // namespace engine
