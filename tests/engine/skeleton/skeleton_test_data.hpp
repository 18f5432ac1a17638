#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/json_reader.hpp"
#include "engine/skeleton/skeleton_json.hpp"

namespace engine::testing_skeleton {

// Skeleton data from an inline document; fails the test (and returns null) when it does not load.
inline std::shared_ptr<const SkeletonData> Inline(const std::string& text) {
  std::vector<std::string> faults;
  JsonReader reader(faults);
  const std::optional<JsonValue> doc = reader.Parse(text, "inline");
  auto data = doc ? SkeletonJson::Read(*doc) : nullptr;
  EXPECT_NE(data, nullptr) << (faults.empty() ? "" : faults.front());
  return data;
}

// Middle of the box around `count` vertices: the centre of a drawn disc.
inline Vector2 BoundsCentre(const Vertex* vertices, std::size_t count) {
  Vector2 low = vertices[0].position;
  Vector2 high = low;
  for (std::size_t i = 1; i < count; ++i) {
    low = {std::min(low.x, vertices[i].position.x), std::min(low.y, vertices[i].position.y)};
    high = {std::max(high.x, vertices[i].position.x), std::max(high.y, vertices[i].position.y)};
  }
  return (low + high) * 0.5f;
}

// Two independent limbs on a root, with animations whose values are easy to check:
// "raise" holds arm at 90, "lower" holds arm at -30, "kick" holds leg at 45 for 0.5 s,
// "wave" turns arm from 0 to 100 over 1 s.
inline std::shared_ptr<const SkeletonData> Limbs() {
  return Inline(R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}, {"name": "leg", "parent": "root"}],
    "animations": [
      {"name": "raise", "duration": 1, "bones": {"arm": {"rotate": [{"angle": 90}]}}},
      {"name": "lower", "duration": 1, "bones": {"arm": {"rotate": [{"angle": -30}]}}},
      {"name": "kick", "duration": 0.5, "bones": {"leg": {"rotate": [{"angle": 45}]}}},
      {"name": "wave", "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}}}
    ]})");
}

}  // namespace engine::testing_skeleton
