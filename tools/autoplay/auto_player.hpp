#pragma once

#include "engine/core/component.hpp"

namespace tools {

// A player for headless runs: it taps the screen whenever the level waits in its Start state
// for a tap, as a person would. It lives across scene loads, so it plays attempt after attempt.
class AutoPlayer : public engine::Component {
 public:
  // Puts a player on a new persistent object; call once, after the first scene is loaded.
  static AutoPlayer* Install();

  // Taps given so far.
  int taps() const { return taps_; }

  void Update() override;

 private:
  int taps_ = 0;
  bool pressed_ = false;
};

}  // namespace tools
