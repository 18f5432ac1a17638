#pragma once

#include <optional>
#include <string>

#include "config/outfit_group.hpp"
#include "engine/platform/json_value.hpp"
#include "profile/item_id.hpp"

namespace game {

class IconRecipe;

// One outfit (a skin of the hero) of the catalogue. Read-only at run time; owned by its group.
class OutfitData {
 public:
  std::string name;                                                          // display name
  OutfitGroup::OutfitGroupID groupID = OutfitGroup::OutfitGroupID::Classic;  // equals its group's
  ItemID id = ItemID::None;                                                  // unique in the catalogue

  // The outfit's icon from the sprite table; null when the table has none.
  const IconRecipe* icon() const;

  // The record written in `json`, or nullopt after recording its faults.
  static std::optional<OutfitData> FromJson(const engine::JsonValue& json);
};

}  // namespace game
