#include "core/game_scene.hpp"

#include "ui/popup_manager.hpp"

namespace game {

bool GameScene::isReadyToPlay() const { return started_ && !PopupManager::Instance()->hasPopup(); }

void GameScene::Start() {
  OnSceneStart();
  started_ = true;
}

void GameScene::ShowCapacity(int capacity) {
  if (CapacityUI* counter = capacityUI.Get()) counter->Show(capacity);
}

void GameScene::ReloadCapacity(int capacity) {
  if (CapacityUI* counter = capacityUI.Get()) counter->ShowUp(capacity);
}

void GameScene::CapacityDown(int capacity) {
  if (CapacityUI* counter = capacityUI.Get()) counter->ShowDown(capacity);
}

void GameScene::OnEndTutorial() {
  if (engine::GameObject* overlay = objTutorial.Get()) overlay->SetActive(false);
}

bool GameScene::IsTutorialShowing() const {
  const engine::GameObject* overlay = objTutorial.Get();
  return overlay != nullptr && overlay->activeSelf();
}

}  // namespace game
