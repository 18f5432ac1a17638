#pragma once

#include <string>
#include <vector>

#include "level/level_data.hpp"

namespace game {

// A group of levels shown together on the progress strip.
struct Chapter {
  std::string name;
  // Name of the chapter's icon in the sprite table.
  std::string icon;
  // The map templates of the chapter, in level order.
  std::vector<LevelData> maps;
};

}  // namespace game
