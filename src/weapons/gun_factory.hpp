#pragma once

#include "engine/core/game_object.hpp"
#include "profile/item_id.hpp"

namespace game {

class BaseGun;

// Adds the gun class that suits a weapon of the catalogue, by its fire mode.
class GunFactory {
 public:
  // Adds to `holder` a gun for `gunId` (SINGLE: SingleGun, the hero's steel bow a SteelBowGun;
  // BURST: BurstGun; AUTOMATIC: AutomaticGun) with gunId set and not yet initialised. Null
  // (logged) when the catalogue has no such weapon. The gun belongs to `holder`.
  static BaseGun* AddGun(engine::GameObject& holder, ItemID gunId);
};

}  // namespace game
