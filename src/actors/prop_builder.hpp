#pragma once

#include "engine/core/transform.hpp"
#include "level/level_data.hpp"

namespace game {

// Brings the hostages, spike traps and barrels of a level file to life under the map's root.
class PropBuilder {
 public:
  // Builds what `level` places for it under `root`.
  static void Place(const LevelData& level, engine::Transform& root);
};

}  // namespace game
