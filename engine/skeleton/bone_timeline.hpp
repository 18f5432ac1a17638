#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector2.hpp"
#include "engine/skeleton/curve.hpp"

namespace engine {

// Keys of one property of one bone over an animation. Values are the bone's local pose as it
// should be (the loader folds the file's offsets into the setup pose): degrees for Rotate
// (in x), position for Translate, scale factors for Scale.
class BoneTimeline {
 public:
  enum class Property : std::uint8_t { Rotate, Translate, Scale };
  struct Key {
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // How the value moves from this key to the next.
    Curve curve;
  };

  BoneTimeline(int boneIndex, Property keyed) : bone(boneIndex), property(keyed) {}

  // The keyed value at `time` seconds: the first key's before it, the last key's after it.
  // Needs at least one key; keys are in time order.
  Vector2 ValueAt(float time) const;

  int bone;
  Property property;
  std::vector<Key> keys;
};

}  // namespace engine
