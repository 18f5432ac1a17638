#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.hpp"

namespace game {

// The look of the start-up scene and of the main scene's backdrop, read from content/scenes/look.json.
struct SceneLook {
  // The look's file, relative to the content folder.
  static constexpr const char* kFile = "scenes/look.json";

  struct Hill {
    engine::Color color;
    float height = 1.0f;  // world units above the ground line
    float speed = 0.5f;   // world units per second the layer drifts left
  };
  std::string title;
  std::string subtitle;
  engine::Color splashBackground;
  engine::Color titleColor;
  engine::Color subtitleColor;
  engine::Color skyTop;
  engine::Color skyBottom;
  engine::Color ground;
  engine::Color rim;
  engine::Color hero;
  float runSpeed = 2.0f;
  std::vector<Hill> hills;

  // Reads kFile from the content folder; absent after appending every fault, one
  // "file: field: what is wrong" line each, to `faults`.
  static std::optional<SceneLook> Read(std::vector<std::string>& faults);
};

}  // namespace game
