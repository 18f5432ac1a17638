/*
 * Fires one bullet per call, but only when SpendOne succeeds.
 */
#include "weapons/automatic_gun.hpp"

namespace game {

void AutomaticGun::Fire(engine::Vector3 pos, engine::Vector3 euler) {
  if (!SpendOne()) return;
  CreateBullet(pos, euler);
  ShowCapacityDown();
}

}  // namespace game
