#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/world_look.hpp"
#include "engine/math/color.hpp"

namespace game {

// The look of the start-up scene and of the main scene's backdrop, read from content/scenes/look.json.
struct SceneLook {
  // The look's file, relative to the content folder.
  static constexpr const char* kFile = "scenes/look.json";

  std::string title;
  std::string subtitle;
  engine::Color splashBackground;
  engine::Color titleColor;
  engine::Color subtitleColor;
  WorldLook world;  // levels of a chapter without a look of its own
  engine::Color hero;
  float runSpeed = 2.0f;

  // Reads kFile from the content folder; absent after appending every fault, one
  // "file: field: what is wrong" line each, to `faults`.
  static std::optional<SceneLook> Read(std::vector<std::string>& faults);
};

}  // namespace game
