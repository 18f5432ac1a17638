#pragma once

#include <string>

#include "engine/skeleton/bone_pose.hpp"

namespace engine {

// One bone of a skeleton file: its place in the tree and its setup (rest) pose. Bones are
// listed parents first, so `parent` is always a lower index (-1 for the root).
struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;
  BonePose setup;
  // Length along the bone's x axis, in skeleton units; capsules without a length of their own use it.
  float length = 0.0f;
};

}  // namespace engine
