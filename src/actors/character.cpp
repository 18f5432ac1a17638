#include "actors/character.hpp"

#include "core/game_manager.hpp"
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
