#include "actors/prop_builder.hpp"

namespace game {

void PropBuilder::Place(const LevelData&, engine::Transform&) {}

}  // namespace game
