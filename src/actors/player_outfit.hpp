#pragma once

#include <string>

#include "profile/item_id.hpp"

namespace game {

// An outfit the hero's skeleton can wear: the skin `name` dresses him in outfit item `id`.
struct PlayerOutfit {
  std::string name;
  ItemID id = ItemID::None;
};

}  // namespace game
