#pragma once

#include <cstdint>
#include <random>

namespace engine {

// A seedable random source that the bolts of one strike share, so a strike made from the same
// seed draws the same bolts on every machine. Independent of the game's global Random.
class LightningRandom {
 public:
  // A source starting its sequence from `seed`.
  explicit LightningRandom(std::uint32_t seed = 1u);

  // Restarts the sequence from `seed`.
  void Seed(std::uint32_t seed);
  // A float in [0, 1).
  float Value();
  // A float in [minInclusive, maxExclusive); minInclusive when the range is empty.
  float Range(float minInclusive, float maxExclusive);

 private:
  std::mt19937 engine_;
};

}  // namespace engine
