#pragma once

#include "actors/hero_rig.hpp"
#include "engine/math/vector3.hpp"

namespace game {

class Player;

// Puts the hero together from his rig table: skeleton, hit shape, aim line, one gun per player
// weapon, and the ragdoll he falls as.
class HeroBuilder {
 public:
  // A new hero standing at `feet` (world units); never null.
  static Player* Build(const HeroRig& rig, engine::Vector3 feet);
};

}  // namespace game
