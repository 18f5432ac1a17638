#pragma once

#include "engine/core/routine.hpp"
#include "weapons/base_gun.hpp"

namespace game {

// A gun whose one order is a burst of BulletPerShot bullets, TimeNextBullet seconds of game
// time apart, each after the first turned by up to 3 degrees either way. A burst costs one
// magazine unit; its bullets all leave from where and how the order was given.
class BurstGun : public BaseGun {
 public:
  // Starts a burst when the magazine is not empty (one unit spent, the HUD shows what is
  // left); nothing otherwise.
  void Fire(engine::Vector3 pos, engine::Vector3 euler) override;
  // True while the burst of the last order still has bullets to fire.
  bool IsBursting() const { return burst_.IsRunning(); }

 private:
  engine::Routine IEBurst(engine::Vector3 pos, engine::Vector3 euler);

  engine::Coroutine burst_;
};

}  // namespace game
