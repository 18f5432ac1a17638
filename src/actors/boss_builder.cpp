#include "actors/boss_builder.hpp"

namespace game {

void BossBuilder::Place(const LevelData&, engine::Transform&) {}

}  // namespace game
