#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "ui/shelf_item.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemCellViewRow;
class ItemIcon;

// One slot of a shelf row: the item's icon and name on a tile, marked as worn (a green band), owned
// (a plain tile) or locked (dimmed, with a padlock and the price with its coin or gem, or the way
// to earn it). A tap hands the item to the screen, which equips, buys or explains.
class ItemCellView : public engine::Component {
 public:
  // Tile colours: the worn item, another owned one, a locked one.
  static constexpr engine::Color kSelect = engine::Color::FromHex(0x2F7A4A);
  static constexpr engine::Color kNoSelect = engine::Color::FromHex(0x2A3258);
  static constexpr engine::Color kLocked = engine::Color::FromHex(0x1A1F38);

  engine::Ref<engine::GameObject> container;  // shown while the slot holds an item
  engine::Ref<engine::Button> btnSelect;
  engine::Ref<engine::Image> bg;
  engine::Ref<ItemIcon> icon;
  engine::Ref<engine::Label> txtName;
  engine::Ref<engine::GameObject> objEquipped;  // the "EQUIPPED" band
  engine::Ref<engine::GameObject> objLock;      // the padlock of a locked item
  engine::Ref<engine::GameObject> objPrice;     // the price row of a locked item that is sold
  engine::Ref<ItemIcon> imgPrice;
  engine::Ref<engine::Label> txtPrice;
  engine::Ref<engine::Label> txtLocked;  // how a locked item that is not sold is earned
  // The item shown (owned by the row's scroller); null for an empty slot.
  const ShelfItem* item = nullptr;
  // The row holding this slot.
  engine::Ref<ItemCellViewRow> cellviewParrent;

  // Builds a slot of `size` at `at` under `parent`.
  static ItemCellView* Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at);

  // Shows `data` (null hides the slot) as a slot of `row`.
  void SetData(const ShelfItem* data, ItemCellViewRow& row);
  // Shows the worn, owned or locked state again, as the profile has it now.
  void OnRefreshUI();
  // The tap: hands the item to the screen.
  void OnSelect();
};

}  // namespace game
