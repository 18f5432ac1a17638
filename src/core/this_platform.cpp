#include "core/this_platform.hpp"

#include <cfenv>
#include <cmath>

#include "engine/platform/screen.hpp"

namespace game {

bool ThisPlatform::IsTablet(int width, int height) {
  if (height == 0) return false;
  // The ratio is taken in single precision, then rounded half to even at 3 decimals.
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  const double rounded = std::nearbyint(static_cast<double>(ratio) * 1000.0) / 1000.0;
  return rounded == 0.75;
}

bool ThisPlatform::IsIphoneX(int width, int height) {
  if (width == 0) return false;
  return static_cast<float>(height) / static_cast<float>(width) >= 2.1f;
}

bool ThisPlatform::IsTablet() { return IsTablet(engine::Screen::width(), engine::Screen::height()); }

bool ThisPlatform::IsIphoneX() { return IsIphoneX(engine::Screen::width(), engine::Screen::height()); }

}  // namespace game
