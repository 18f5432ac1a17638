#pragma once

#include <cstdint>

#include "profile/item_id.hpp"

namespace game {

// One entry of the starting inventory: the count an item reads on first start.
struct InitialItem {
  ItemID type = ItemID::None;
  std::int32_t initialCount = 0;

  bool operator==(const InitialItem&) const = default;
};

}  // namespace game
