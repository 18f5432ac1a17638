#pragma once

#include "core/game_scene.hpp"

namespace game {

// The level's thin HUD: the level label at the top and the magazine counter bottom right,
// on a canvas of its own above the level and below the popups.
class HudBuilder {
 public:
  // Builds the HUD for level `level` and hands its parts to `scene`.
  static void Build(GameScene& scene, int level);
};

}  // namespace game
