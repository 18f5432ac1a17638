#include "core/game_scene.hpp"

#include "engine/core/time.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/tween/ui_tweens.hpp"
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

void GameScene::OnShowTutorial() {
  if (isShowTutorial) return;
  isShowTutorial = true;
  // Frozen directly, not through the Pause state: the hero's next shot lets it run again.
  engine::Time::SetTimeScale(0.0f);
  if (engine::GameObject* overlay = objTutorial.Get()) overlay->SetActive(true);
}

void GameScene::OnEndTutorial() {
  if (!isShowTutorial) return;
  isShowTutorial = false;
  engine::Time::SetTimeScale(1.0f);
  if (engine::GameObject* overlay = objTutorial.Get()) overlay->SetActive(false);
}

void GameScene::ShowBossFight() {
  ++bossFightShows;
  engine::Image* bar = imgBossHealth.Get();
  engine::Transform* parent = bar != nullptr ? bar->transform().parent() : nullptr;
  if (parent == nullptr) return;
  parent->gameObject().SetActive(true);
  // The announcement: the bar drops in from above and settles.
  parent->SetLocalScale({1.2f, 1.2f, 1.0f});
  engine::Tweens::Scale(*parent, 1.0f, 0.4f).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

void GameScene::OnBossHpProgress(float currentHealth, float Health) {
  const float r = Health > 0.0f ? currentHealth / Health : 0.0f;
  if (engine::Image* front = imgBossHealth.Get()) {
    engine::Tweens::Kill(front->gameObject());
    engine::UiTweens::Fill(*front, r, (front->fillAmount() - r) * 0.5f);
  }
  if (engine::Image* trail = imgBossHealth2.Get()) {
    engine::Tweens::Kill(trail->gameObject());
    engine::UiTweens::Fill(*trail, r, (trail->fillAmount() - r) * 6.0f);
  }
}

float GameScene::HPBoss() const {
  const engine::Image* front = imgBossHealth.Get();
  return front != nullptr ? front->fillAmount() : 1.0f;
}

}  // namespace game
