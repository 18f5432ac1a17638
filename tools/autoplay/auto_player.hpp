#pragma once

#include "engine/core/component.hpp"

namespace game {
class Player;
}

namespace tools {

// A player for headless runs. It taps the screen whenever the level waits in its Start state
// for a tap, as a person would; and while the hero aims, it taps (or, with an automatic weapon,
// holds) as soon as the aim line crosses something worth shooting and no hostage. It lives across scene
// loads, so it plays attempt after attempt.
class AutoPlayer : public engine::Component {
 public:
  // Seconds of game time it waits after a shot before firing again at what the line crosses:
  // the arrow needs a moment to get there.
  static constexpr float kShotSpacing = 0.35f;

  // Puts a player on a new persistent object; call once, after the first scene is loaded.
  static AutoPlayer* Install();
  // Taps given so far, to start and to fire.
  int taps() const { return taps_; }
  // Shots it asked for (taps and holds while aiming).
  int shots() const { return shots_; }
  void Update() override;

  // True when the hero's aim line crosses a standing target, a barrel or a live enemy body, and
  // no live hostage (nor a barrel that would take one with it).
  static bool AimsAtTarget(const game::Player& hero);

 private:
  void Press();

  int taps_ = 0;
  int shots_ = 0;
  bool pressed_ = false;
  bool holding_ = false;
  float sinceShot_ = kShotSpacing;
};

}  // namespace tools
