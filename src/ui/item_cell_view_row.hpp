#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/scroll_list_cell.hpp"
#include "ui/shelf_item.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemCellView;
class ItemScroller;

// A row of a shelf's recycling list: three item slots side by side.
class ItemCellViewRow : public engine::ScrollListCell {
 public:
  // Slots of a row.
  static constexpr std::size_t kSlots = 3;
  // Width of a row, canvas units.
  static constexpr float kWidth = 900.0f;

  std::array<engine::Ref<ItemCellView>, kSlots> cellViews;
  // The page list that made this row.
  engine::Ref<ItemScroller> scroll;

  // Builds a row of `height` canvas units under `parent`.
  static ItemCellViewRow* Build(engine::Transform& parent, float height);

  // Shows items start, start + 1 and start + 2 of `list` (a slot past its end stays empty). The
  // list must outlive the row's showing of it.
  void SetData(const std::vector<ShelfItem>& list, std::size_t start);
  // Shows every slot's state again.
  void RefreshCellView() override;
};

}  // namespace game
