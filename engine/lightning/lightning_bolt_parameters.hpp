#pragma once

#include <memory>

#include "engine/lightning/lightning_random.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

// Everything that shapes one bolt. Points are world units, times are seconds of game time,
// widths are world units (see LightningBoltRenderer::SetCamera for the on-screen minimum).
struct LightningBoltParameters {
  Vector2 start;
  Vector2 end;
  // Levels of midpoint splitting: the trunk ends up with 2^generations segments (clamped to 0..8).
  int generations = 6;
  // Time the bolt is seen, after its delay; 0 or less shows nothing.
  float lifeTime = 0.5f;
  // Wait before the bolt appears.
  float delay = 0.0f;
  // Sideways shift of each trunk midpoint, at most this times the segment's length.
  float chaosFactor = 0.15f;
  // The same for the forks.
  float forkChaosFactor = 0.15f;
  // Width of the bright core where the bolt starts.
  float trunkWidth = 0.06f;
  // Alpha of the core, 0..1.
  float intensity = 1.0f;
  // Alpha of the glow band, 0..1.
  float glowIntensity = 0.25f;
  // Width of the glow band over the core's width.
  float glowWidthMultiplier = 4.0f;
  // Chance, 0..1, that a trunk midpoint grows a fork (forks fork again at half the chance).
  float forkedness = 0.25f;
  // Shared source of the bolt's shape; empty means the renderer seeds one from the game's Random.
  std::shared_ptr<LightningRandom> random;
  // Part of the life, 0..0.5, spent fading in at its start and fading out at its end.
  float fadePercent = 0.15f;
  // 0: the bolt appears whole; 1: it grows from start to end over the fade-in part.
  float growthMultiplier = 0.0f;
  // Width at the end of each branch over its width at the start.
  float endWidthMultiplier = 0.5f;
};

}  // namespace engine
