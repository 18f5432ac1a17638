#pragma once

namespace engine {

// A bone's placement relative to its parent: position in the parent's space, rotation in
// degrees (counter-clockwise), and scale along the bone's own axes (a negative scale mirrors).
struct BonePose {
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

}  // namespace engine
