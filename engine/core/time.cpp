#include "engine/core/time.hpp"

#include <cmath>

#include <spdlog/spdlog.h>

namespace engine {

void Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale)) {
    // One such frame would turn every game clock and every body's step into NaN.
    spdlog::warn("Time::SetTimeScale: {} refused, the time scale stays {}", scale, state().timeScale);
    return;
  }
  state().timeScale = scale < 0.0f ? 0.0f : scale;
}

Time::State& Time::state() {
  static State s;
  return s;
}

}  // namespace engine
