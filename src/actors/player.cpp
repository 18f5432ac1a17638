#include "actors/player.hpp"

#include "core/game_manager.hpp"

namespace game {

void Player::OnStart(engine::Vector3 position) { transform().SetPosition(position); }

void Player::ClearEnemy() {
  if (GameManager::HasInstance()) {
    if (InputManager* input = GameManager::Instance()->inputManager.Get()) input->SetTargetTimeScale(1.0f);
  }
}

}  // namespace game
