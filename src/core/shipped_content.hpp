#pragma once

#include <filesystem>

#include "config/content_check.hpp"

namespace game {

// Every content file the game ships, read and checked: configuration and catalogues, the scene
// look, the physics layers and the levels. What it reads is also loaded for the game to use, so
// the game runs the same check at start and refuses bad content with the same lines.
class ShippedContent {
 public:
  // Checks and loads the content folder `contentDir` (the content directory must already point
  // at it); every fault is a "file: field: what is wrong" line.
  static ContentCheck::Result CheckAndLoad(const std::filesystem::path& contentDir);
};

}  // namespace game
