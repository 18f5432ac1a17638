/*
 * Blends the two keys around a time, with the earlier key's curve shaping the progress between
 * them.
 */
#include "engine/skeleton/bone_timeline.hpp"

#include <algorithm>

namespace engine {

Vector2 BoneTimeline::ValueAt(float time) const {
  const Key& first = keys.front();
  if (time <= first.time) return {first.x, first.y};
  const Key& last = keys.back();
  if (time >= last.time) return {last.x, last.y};
  // The returns above leave a time strictly between the first and last keys, so both neighbours
  // exist.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& a = *(after - 1);
  const Key& b = *after;
  const float span = b.time - a.time;
  const float progress = a.curve.Apply(span > 0.0f ? (time - a.time) / span : 1.0f);
  // Plain interpolation, with no wrapping of angles: halfway from 350 to 10 degrees is 180.
  return {a.x + (b.x - a.x) * progress, a.y + (b.y - a.y) * progress};
}

}  // namespace engine
