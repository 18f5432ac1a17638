#pragma once

#include "engine/core/transform.hpp"
#include "level/level_data.hpp"

namespace game {

class Map;

// Makes a level's map from its template: paths with their followers, node and checkpoint
// trigger areas, ground, platforms and mirrors with their colliders, and the drawn scenery.
class MapBuilder {
 public:
  // A new map of `level` under `parent` (may be null); never null.
  static Map* Build(const LevelData& level, engine::Transform* parent);
};

}  // namespace game
