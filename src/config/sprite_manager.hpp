#pragma once

#include <string>
#include <vector>

#include "config/icon_recipe.hpp"
#include "engine/platform/json_value.hpp"
#include "profile/item_id.hpp"

namespace game {

// The icon of every item a screen shows ("ConfigData/SpriteManager"). Icons are vector recipes.
// The file may also hold named drawings ("iconTemplates", each with a default palette) that icons
// are built from: an icon's "sprite" lists shapes drawn behind ("under"), one drawing or several
// ("template"), its own colours for their slots ("palette") and shapes drawn on top ("shapes").
class SpriteManager {
 public:
  struct ItemSprite {
    std::string name;  // the ItemID's name
    ItemID ID = ItemID::None;
    IconRecipe sprite;
  };

  std::vector<ItemSprite> itemSprites;

  // The icon of the first row for `itemID`; null when the table has none.
  const IconRecipe* GetSprite(ItemID itemID) const;

  // The table written in `json`; rows with faults are left out.
  static SpriteManager FromJson(const engine::JsonValue& json);
};

}  // namespace game
