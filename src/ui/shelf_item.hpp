#pragma once

#include <cstdint>
#include <string>

#include "profile/item_id.hpp"

namespace game {

// One item on a weapon or outfit screen's shelf: what its cell shows. Whether it is owned or worn
// is read from the profile when the cell is drawn, not kept here.
struct ShelfItem {
  ItemID id = ItemID::None;
  std::string name;
  // Currency and amount of the price; None for an item that is not sold.
  ItemID priceItem = ItemID::None;
  std::int32_t price = 0;
};

}  // namespace game
