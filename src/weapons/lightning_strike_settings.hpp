#pragma once

namespace game {

// How a lightning strike looks and lasts: the bolt count and the shape of every bolt. Authored
// per bullet template and carried by the strike's bullet.
struct LightningStrikeSettings {
  // Bolts per strike; 0 or less draws none.
  int boltCount = 3;
  // Splitting levels of each bolt.
  int generation = 6;
  // Seconds of game time the strike lasts (cut to the bullet's lifetime).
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
};

}  // namespace game
