#include "engine/core/random.hpp"

namespace engine {

namespace {

// xoshiro256** seeded through splitmix64: small, fast and the same everywhere, unlike the
// standard library's distributions.
struct Generator {
  std::uint64_t s[4] = {};
  std::uint64_t seed = 0;

  static std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  void Seed(std::uint64_t value) {
    seed = value;
    std::uint64_t x = value;
    for (auto& word : s) word = SplitMix(x);
  }
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

Generator& generator() {
  static Generator g = [] {
    Generator fresh;
    fresh.Seed(1);
    return fresh;
  }();
  return g;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { generator().Seed(seed); }

std::uint64_t Random::seed() { return generator().seed; }

std::uint64_t Random::NextBits() { return generator().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift maps 32 random bits onto the span without a modulo bias worth noticing.
  const std::uint64_t r = (NextBits() >> 32) * span >> 32;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::value() {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes 1.0 reachable.
  return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
