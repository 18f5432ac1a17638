#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/scroll_list_data_source.hpp"
#include "engine/ui/scroll_list_view.hpp"
#include "ui/shelf_item.hpp"

namespace game {

class PopupItemShelf;

// One page of a weapon or outfit screen: the items of one catalogue group on a recycling list,
// ItemCellViewRow::kSlots to a row. It is the list's data source; the rows are pooled by the list and refilled as
// they scroll into view.
class ItemScroller : public engine::Component, public engine::ScrollListDataSource {
 public:
  // Height of a row, canvas units.
  static constexpr float kRowSize = 252.0f;

  // The catalogue group shown (its position in the catalogue).
  int groupID = 0;
  engine::Ref<engine::ScrollListView> scroller;
  // The items shown, filled by OnLoadData.
  std::vector<ShelfItem> items;
  // The screen this page belongs to.
  engine::Ref<PopupItemShelf> popupParent;

  // Takes the group's items from the screen and shows the list from the top.
  void OnLoadData();

  int GetNumberOfCells(engine::ScrollListView& list) override;
  float GetCellViewSize(engine::ScrollListView& list, int dataIndex) override;
  engine::ScrollListCell* GetCellView(engine::ScrollListView& list, int dataIndex) override;
};

}  // namespace game
