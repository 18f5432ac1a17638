#pragma once

#include "engine/core/transform.hpp"
#include "level/level_data.hpp"

namespace game {

// Brings the boss of a level file to life under the map's root.
class BossBuilder {
 public:
  // Builds what `level` places for it under `root`.
  static void Place(const LevelData& level, engine::Transform& root);
};

}  // namespace game
