#include "actors/player.hpp"

#include "actors/str_layer.hpp"
#include "actors/str_tag.hpp"
#include "core/game_manager.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace game {

void Player::Init() {
  mode_ = Mode::None;
  if (hasBody_) return;
  hasBody_ = true;
  gameObject().SetTag(StrTag::Player);
  gameObject().SetLayer(std::max(0, engine::PhysicsLayers::Current().NameToLayer(StrLayer::Player)));
  auto* body = gameObject().AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  // The hit shape: the body from the feet to the top of the head.
  auto* box = gameObject().AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.5f, 1.7f});
  box->SetOffset({0.0f, 0.85f});
}

void Player::OnStart(engine::Vector3 position) { transform().SetPosition(position); }

void Player::ClearEnemy() {
  if (GameManager::HasInstance()) {
    if (InputManager* input = GameManager::Instance()->inputManager.Get()) input->SetTargetTimeScale(1.0f);
  }
}

void Player::OnUpdate() {
  if (!GameManager::HasInstance()) return;
  const MapManager* maps = GameManager::Instance()->mapManager.Get();
  if (Map* map = maps != nullptr ? maps->currentMap() : nullptr) transform().SetPosition(map->currentPos());
}

void Player::OnContact(ContactParams& contactParams) {
  auto* order = dynamic_cast<PlayerStateParams*>(&contactParams);
  if (order == nullptr || !GameManager::HasInstance()) return;
  lastOrder_ = *order;
  ++orders_;
  GameManager* level = GameManager::Instance();
  flipped_ = order->flip;
  if (InputManager* input = level->inputManager.Get()) input->SetTargetTimeScale(order->slow ? 0.2f : 1.0f);
  if (order->complete && level->State() != GameManager::GameState::Win) level->ChangeState(GameManager::GameState::Win);
}

}  // namespace game
