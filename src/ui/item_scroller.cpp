/*
 * Feeds a recycling list: OnLoadData fetches one group's items, then the list calls back for the
 * row count, height and filled rows.
 */
#include "ui/item_scroller.hpp"

#include "ui/item_cell_view_row.hpp"
#include "ui/popup_item_shelf.hpp"

namespace game {

namespace {

constexpr int kShelfRowKind = 1;

}  // namespace

void ItemScroller::OnLoadData() {
  const PopupItemShelf* shelf = popupParent.Get();
  items = shelf != nullptr ? shelf->ItemsOf(groupID) : std::vector<ShelfItem>{};
  engine::ScrollListView* list = scroller.Get();
  if (list == nullptr) return;
  list->SetDataSource(this);
  list->ReloadData();
  list->SetScrollPosition(0.0f);
}

int ItemScroller::GetNumberOfCells(engine::ScrollListView&) {
  const int perRow = static_cast<int>(ItemCellViewRow::kSlots);
  // Rounds up so a partly filled last row counts: 7 items give (7 + 2) / 3 = 3 rows, and none give
  // 0.
  return (static_cast<int>(items.size()) + perRow - 1) / perRow;
}

float ItemScroller::GetCellViewSize(engine::ScrollListView&, int) { return kRowSize; }

engine::ScrollListCell* ItemScroller::GetCellView(engine::ScrollListView& list, int dataIndex) {
  auto* row = list.GetCellView<ItemCellViewRow>(
      kShelfRowKind, [](engine::Transform& parent) { return ItemCellViewRow::Build(parent, kRowSize); });
  // Must precede SetData, whose slots reach the screen through this field while refreshing.
  row->scroll = this;
  row->SetData(items, static_cast<std::size_t>(dataIndex) * ItemCellViewRow::kSlots);
  return row;
}

}  // namespace game
