/*
 * An empty magazine ends the order before any bullet exists.
 */
#include "weapons/steel_bow_gun.hpp"

namespace game {

void SteelBowGun::Fire(engine::Vector3 pos, engine::Vector3 euler) {
  if (!SpendOne()) return;
  CreateBullet(pos, euler);
  ShowCapacityDown();
}

}  // namespace game
