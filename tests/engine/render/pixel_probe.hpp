#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <set>

#include "engine/render/font_library.hpp"

namespace engine::test_support {

// Reads pixels of any SDL surface as 8-bit RGBA, for tests that look at what was drawn.
class PixelProbe {
 public:
  // Copies `surface` (not owned) into ARGB8888; Valid() is false when that fails.
  explicit PixelProbe(const SDL_Surface* surface)
      : argb_(surface == nullptr ? nullptr
                                 : SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_ARGB8888, 0)) {}

  bool Valid() const { return argb_ != nullptr; }
  int Width() const { return argb_->w; }
  int Height() const { return argb_->h; }

  // The pixel at column x, row y (top-left origin).
  SDL_Color At(int x, int y) const {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb_->pixels) + y * argb_->pitch);
    SDL_Color c;
    SDL_GetRGBA(row[x], argb_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  // True when each channel of `a` is within `tolerance` of `b`'s.
  static bool Near(SDL_Color a, SDL_Color b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
  }

  // Pixels near `c` (same rule as Near); -1, which no expected count matches, without a copy.
  int Count(SDL_Color c, int tolerance = 3) const {
    if (!Valid()) return -1;
    int n = 0;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) n += Near(At(x, y), c, tolerance) ? 1 : 0;
    return n;
  }

  // Number of different colours in the surface.
  std::size_t DistinctColours() const {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) {
        const SDL_Color c = At(x, y);
        seen.insert((std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a);
      }
    return seen.size();
  }

 private:
  SurfacePtr argb_;
};

}  // namespace engine::test_support
