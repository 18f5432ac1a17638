#pragma once

#include <cstdint>

namespace engine {

// The game's one random source. Seeded at start (a fixed seed makes a headless run repeat
// exactly); the same seed gives the same numbers on every machine.
class Random {
 public:
  // Restarts the sequence from `seed`.
  static void InitState(std::uint64_t seed);
  // The seed last given to InitState.
  static std::uint64_t seed();
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float value();
  // 64 random bits.
  static std::uint64_t NextBits();
};

}  // namespace engine
