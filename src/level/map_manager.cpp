#include "level/map_manager.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void MapManager::Init() {
  if (currentMap_.Alive()) return;
  engine::GameObject* map = engine::GameObject::Create("Map", &transform());
  currentMap_ = map->AddComponent<Map>();
}

void MapManager::OnUpdate() {
  if (Map* map = currentMap_.Get()) map->OnUpdate();
}

}  // namespace game
