#include "actors/enemy_builder.hpp"

namespace game {

void EnemyBuilder::Place(const LevelData&, engine::Transform&) {}

}  // namespace game
