#include "engine/lightning/lightning_random.hpp"

namespace engine {

LightningRandom::LightningRandom(std::uint32_t seed) : engine_(seed) {}

void LightningRandom::Seed(std::uint32_t seed) { engine_.seed(seed); }

float LightningRandom::Value() {
  // The top 24 bits fill a float's mantissa exactly, so 1.0 is never reached. The standard's
  // distributions are avoided: their output differs between library vendors.
  return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

float LightningRandom::Range(float minInclusive, float maxExclusive) {
  if (!(maxExclusive > minInclusive)) return minInclusive;
  return minInclusive + (maxExclusive - minInclusive) * Value();
}

}  // namespace engine
