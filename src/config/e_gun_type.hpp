#pragma once

#include <cstdint>

namespace game {

// How a weapon fires: SINGLE and BURST once per tap (a burst is several bullets), AUTOMATIC again
// and again while the finger is held. The values are fixed.
enum class EGunType : std::int32_t {
  SINGLE = 0,
  BURST = 1,
  AUTOMATIC = 2,
};

}  // namespace game
