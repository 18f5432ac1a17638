#include "weapons/burst_gun.hpp"

#include "engine/core/random.hpp"

namespace game {

void BurstGun::Fire(engine::Vector3 pos, engine::Vector3 euler) {
  if (!SpendOne()) return;
  burst_ = StartCoroutine(IEBurst(pos, euler));
  ShowCapacityDown();
}

engine::Routine BurstGun::IEBurst(engine::Vector3 pos, engine::Vector3 euler) {
  CreateBullet(pos, euler);
  // Read once: a record changed mid-burst does not stretch or cut the burst already going.
  const int bullets = BulletPerShot();
  const float wait = TimeNextBullet();
  constexpr float kSpread = 3.0f;
  for (int i = 1; i < bullets; ++i) {
    co_await engine::WaitForSeconds{wait};
    engine::Vector3 turned = euler;
    turned.z += engine::Random::Range(-kSpread, kSpread);
    CreateBullet(pos, turned);
  }
}

}  // namespace game
