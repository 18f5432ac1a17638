#pragma once

#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "profile/item_id.hpp"

namespace game {

class IconRecipe;

// An item's icon (a coin, a gem, a bow) drawn in its rect from the item icon table, aspect kept
// and centred. Draws nothing for an item the table lacks. Not a raycast target.
class ItemIcon : public engine::UiGraphic {
 public:
  ItemIcon() : engine::UiGraphic(false) {}

  // The item shown.
  ItemID itemID() const { return itemID_; }
  void SetItem(ItemID itemID);

  void Populate(engine::UiDrawContext& context) override;

 private:
  ItemID itemID_ = ItemID::COIN;
  const IconRecipe* recipe_ = nullptr;
  bool looked_ = false;
  std::vector<engine::Vertex> mesh_;
};

}  // namespace game
