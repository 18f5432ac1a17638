/*
 * Fires one bullet per order, for one magazine unit.
 */
#include "weapons/single_gun.hpp"

namespace game {

void SingleGun::Fire(engine::Vector3 pos, engine::Vector3 euler) {
  if (!SpendOne()) return;
  CreateBullet(pos, euler);
  ShowCapacityDown();
}

}  // namespace game
