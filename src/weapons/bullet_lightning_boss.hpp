#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/lightning/lightning_bolt_renderer.hpp"
#include "weapons/base_bullet.hpp"
#include "weapons/lightning_strike_settings.hpp"

namespace game {

// The strike of lightning-throwing enemies and bosses: an invisible bullet that draws bolts
// from where it was fired down to the ground and, half the strike's duration later, hits the
// hero wherever he is (unless its damage is 0, as for a boss's decoys).
class BulletLightningBoss : public BaseBullet, public LightningStrikeSettings {
 public:
  // Draws the bolts; may be absent (then nothing is drawn, the strike still comes).
  engine::Ref<engine::LightningBoltRenderer> lightningBoltRenderer;

  // The base flight, then the bolts and, duration / 2 seconds of game time later, the strike.
  void Init(engine::Vector3 pos, engine::Vector3 euler, std::int32_t damage, float speed,
            OnHideCallback onHide) override;
  // The strike: a Contact on the hero with attackParams when the damage is above 0.
  void CheckAttack();
  // The bolts the last Init handed to the drawer, in the order made.
  const std::vector<engine::LightningBoltParameters>& bolts() const { return bolts_; }

 private:
  engine::Routine IECheckAttack(float seconds);

  std::vector<engine::LightningBoltParameters> bolts_;
};

}  // namespace game
