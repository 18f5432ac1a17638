#include "actors/character.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/game_manager.hpp"
#include "engine/skeleton/bone_follower.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/skeleton/skeleton_animation.hpp"
#include "level/camera_manager.hpp"

namespace game {

void Character::Init() {
  InitSkeleton();
  if (GameManager* level = GameManager::Existing()) level->AddRebornable(this);
  isDie_ = false;
  isLocked = false;
  isInit_ = true;
}

bool Character::IsVisible() const {
  const engine::Graphic* drawn = renderer.Get();
  const GameManager* level = GameManager::Existing();
  if (drawn == nullptr || level == nullptr) return false;
  const CameraManager* camera = level->cameraManager.Get();
  engine::Vector2 min;
  engine::Vector2 max;
  return camera != nullptr && drawn->WorldBounds(min, max) && camera->IsInView(min, max);
}

engine::Transform* Character::StuckArrowParent(const std::string& bone) {
  engine::GameObject* holders = tfParentBulletClone.Get();
  if (holders == nullptr) return nullptr;
  engine::SkeletonAnimation* body = skeletonAnimation.Get();
  if (body == nullptr || FindBone(bone) == nullptr) return &holders->transform();
  for (engine::Transform* child : holders->transform().children())
    if (child->gameObject().name() == bone) return child;
  // The arrow keeps its place on the bone as the body moves, falls as a ragdoll and stands up
  // again; the holder never mirrors, so the arrow keeps its own shape on a figure facing left.
  engine::GameObject* holder = engine::GameObject::Create(bone, &holders->transform());
  auto* follow = holder->AddComponent<engine::BoneFollower>(body, bone);
  follow->SetFollowRotation(true);
  follow->Follow();
  return &holder->transform();
}

void Character::AimAt(engine::Bone* aim, engine::Bone* arm, engine::Vector3 target) {
  const engine::SkeletonAnimation* body = skeletonAnimation.Get();
  if (aim == nullptr || body == nullptr) return;
  // Through the object's inverse rather than a plain subtraction, so a scaled body aims true.
  if (const auto toSkeleton = body->SkeletonToWorld().Inverse()) aim->SetPosition(toSkeleton->Apply({target.x, target.y}));
  if (arm == nullptr || arm->parent() == nullptr) return;
  // Our skeletons have no constraints: the arm is turned here, in its parent's space, which
  // also carries the mirroring of a flipped figure.
  constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
  const engine::Vector2 local = arm->parent()->SkeletonToLocal(aim->worldPosition());
  arm->pose.rotation = std::atan2(local.y - arm->pose.y, local.x - arm->pose.x) * kRadToDeg;
  arm->skeleton().UpdateWorldTransform();
}

void Character::IReborn(engine::Vector3 rebornPos) {
  // Bodies the hero had already left behind stay as they are.
  if (rebornPos.x > transform().position().x) return;
  Reborn(rebornPos);
}

void Character::SetDie() { isDie_ = true; }

void Character::Reborn(engine::Vector3) {}

void Character::Contact(ContactParams&) {}

void Character::RaycastIn() {}

void Character::RaycastOut() {}

void Character::RaycastLock() {
  if (IsVisible()) isLocked = true;
}

}  // namespace game
