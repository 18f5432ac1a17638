#pragma once

#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class EndGameShopAnim;

// The three end-of-level shop screens of a shop level, on a canvas of their own between the
// HUD and the popups (so the new-item messages and the warnings show over them and the coins
// they give fly to the top bar), each switched off until the level controller picks one.
class EndGameShops {
 public:
  // Draw order of the shops' canvas: over the HUD (10), under the popups (20).
  static constexpr int kSortingOrder = 15;

  struct Screens {
    engine::Ref<engine::GameObject> weaponShop;
    engine::Ref<engine::GameObject> bestPrizeShop;
    engine::Ref<engine::GameObject> spinShop;
  };

  // Builds the canvas and the three screens, each to end with `chest`'s End.
  static Screens Build(EndGameShopAnim* chest);
};

}  // namespace game
