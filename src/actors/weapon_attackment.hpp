#pragma once

#include <string>

namespace game {

// One piece of a weapon drawn on the hero: show attachment `attackment` in slot `slot`.
// An empty `attackment` clears the slot (a gun hides the bow, a bow hides the gun body).
struct WeaponAttackment {
  std::string slot;
  std::string attackment;
};

}  // namespace game
