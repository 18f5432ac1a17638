#include "core/game_scene.hpp"

#include "ui/popup_manager.hpp"

namespace game {

bool GameScene::isReadyToPlay() const { return started_ && !PopupManager::Instance()->hasPopup(); }

void GameScene::Start() {
  OnSceneStart();
  started_ = true;
}

}  // namespace game
