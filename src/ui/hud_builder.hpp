#pragma once

namespace game {

class GameScene;
class InputManager;

// Builds the main scene's interface on its own canvas and hands its parts to `scene`: the HUD
// (level label, checkpoint bar, pause button, magazine counter, boss bar, tutorial overlay) and
// the menu (top bar with the coin and gem counters, bottom bar with the feature buttons), with
// the named animations that slide them.
class HudBuilder {
 public:
  // Most checkpoint segments the bar can show.
  static constexpr int kMostSegments = 12;

  // `input` (may be null) tells the slow-motion vignette when the game slows.
  static void Build(GameScene& scene, int level, InputManager* input = nullptr);
};

}  // namespace game
