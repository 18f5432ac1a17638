#pragma once

#include <cstdint>

#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/lightning/lightning_bolt_renderer.hpp"
#include "weapons/base_bullet.hpp"

namespace game {

// The strike of lightning-throwing enemies and bosses: an invisible bullet that draws bolts
// from where it was fired down to the ground and, half the strike's duration later, hits the
// hero wherever he is (unless its damage is 0, as for a boss's decoys).
class BulletLightningBoss : public BaseBullet {
 public:
  // Draws the bolts; may be absent (then nothing is drawn, the strike still comes).
  engine::Ref<engine::LightningBoltRenderer> lightningBoltRenderer;
  // Bolts per strike; 0 or less draws none.
  int boltCount = 3;
  // Splitting levels of each bolt.
  int generation = 6;
  // Seconds of game time the strike lasts (no longer than the bullet's lifetime).
  float duration = 0.5f;
  // Seconds before the first bolt shows.
  float delay = 0.0f;
  float chaosFactor = 0.15f;
  // World units.
  float trunkWidth = 0.06f;
  float intensity = 1.0f;
  float glowIntensity = 0.25f;
  float glowWidthMultiplier = 4.0f;
  float forkedness = 0.25f;
  float fadePercent = 0.15f;
  float growthMultiplier = 0.0f;
  float endWidthMultiplier = 0.5f;

  // The base flight, then the bolts and, duration / 2 seconds of game time later, the strike.
  void Init(engine::Vector3 pos, engine::Vector3 euler, std::int32_t damage, float speed,
            OnHideCallback onHide) override;
  // The strike: a Contact on the hero with attackParams when the damage is above 0.
  void CheckAttack();

 private:
  engine::Routine IECheckAttack(float seconds);
};

}  // namespace game
