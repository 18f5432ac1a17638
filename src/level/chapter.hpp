#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/world_look.hpp"
#include "level/level_data.hpp"

namespace game {

// A group of levels shown together on the progress strip.
struct Chapter {
  std::string name;
  // Name of the chapter's icon in the sprite table.
  std::string icon;
  // The map templates of the chapter, in level order.
  std::vector<LevelData> maps;
  // The colours its levels are drawn in; absent: the main scene's.
  std::optional<WorldLook> look;
};

}  // namespace game
