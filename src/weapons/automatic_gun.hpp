#pragma once

#include "weapons/base_gun.hpp"

namespace game {

// A gun held down: the hero orders a shot every TimeNextShot seconds; each order is one bullet.
class AutomaticGun : public BaseGun {
 public:
  // One bullet when the magazine is not empty (one unit spent, the HUD shows what is left);
  // nothing otherwise.
  void Fire(engine::Vector3 pos, engine::Vector3 euler) override;
};

}  // namespace game
