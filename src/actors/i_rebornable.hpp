#pragma once

#include "engine/math/vector3.hpp"

namespace game {

// Something the revive puts back the way it was.
class IRebornable {
 public:
  virtual ~IRebornable() = default;
  // Puts this back for a revive at `rebornPos` (world units).
  virtual void IReborn(engine::Vector3 rebornPos) = 0;
};

}  // namespace game
