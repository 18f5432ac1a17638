#pragma once

#include "engine/core/transform.hpp"
#include "level/level_data.hpp"

namespace game {

class Boss;

// Brings the boss of a level file to life under the map's root.
class BossBuilder {
 public:
  // Builds the boss `level` places under `root`; null when it places none or its rig is broken.
  static Boss* Place(const LevelData& level, engine::Transform& root);
};

}  // namespace game
