/*
 * Copies the target's x to the backdrop in the late update and keeps its own y and z, so it only
 * slides sideways; on tablets it is scaled up by half.
 */
#include "level/background_follower.hpp"

#include "core/this_platform.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"

namespace game {

void BackgroundFollower::Start() {
  if (target == nullptr) {
    if (engine::Camera* main = engine::Camera::main()) target = &main->transform();
  }
  if (ThisPlatform::IsTablet()) transform().SetLocalScale({1.5f, 1.5f, 1.5f});
}

void BackgroundFollower::LateUpdate() {
  if (target == nullptr) return;
  engine::Vector3 p = transform().position();
  p.x = target->position().x;
  transform().SetPosition(p);
}

}  // namespace game
