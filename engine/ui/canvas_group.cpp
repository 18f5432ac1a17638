/*
 * Keeps a group's alpha within 0..1; NaN compares false with both bounds, so clamp would let it
 * through.
 */
#include "engine/ui/canvas_group.hpp"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
  if (std::isnan(alpha)) {
    spdlog::warn("CanvasGroup::SetAlpha: NaN refused");
    return;
  }
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace engine
