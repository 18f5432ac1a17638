#pragma once

#include "core/update_mono_beha.hpp"
#include "engine/math/vector3.hpp"

namespace game {

// One level's map. Until level files exist it is an empty stretch of ground: the place the
// hero starts, the place the level ends, and whether a boss waits there.
class Map : public UpdateMonoBeha {
 public:
  // Level number of this map.
  int id = 1;
  // Start of the first path, world units.
  engine::Vector3 startPos{-1.6f, -2.6f, 0.0f};
  // End of the last path, world units.
  engine::Vector3 endPos{8.0f, -2.6f, 0.0f};
  // True on a boss fight.
  bool isBossMap = false;
};

}  // namespace game
