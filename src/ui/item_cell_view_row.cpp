/*
 * Lays slots side by side and passes items, refreshes and taps to them. Build creates and wires
 * the slots once, while SetData can run again each time the row is reused.
 */
#include "ui/item_cell_view_row.hpp"

#include "engine/ui/rect_transform.hpp"
#include "ui/item_cell_view.hpp"
#include "ui/item_scroller.hpp"
#include "ui/popup_kit.hpp"

namespace game {

ItemCellViewRow* ItemCellViewRow::Build(engine::Transform& parent, float height) {
  engine::RectTransform* rect = PopupKit::MakeRect(parent, "ItemCellRow", {kWidth, height}, {0, 0});
  auto* row = rect->gameObject().AddComponent<ItemCellViewRow>();
  const float slot = kWidth / static_cast<float>(kSlots);
  for (std::size_t i = 0; i < kSlots; ++i) {
    // Centres the slots on the row: a width of 900 and three slots give x = -300, 0 and 300.
    const float x = (static_cast<float>(i) - static_cast<float>(kSlots - 1) * 0.5f) * slot;
    ItemCellView* cell = ItemCellView::Build(rect->transform(), {slot - 16.0f, height - 16.0f}, {x, 0});
    row->cellViews[i] = cell;
    // The listener checks this reference at each tap, so it holds no raw pointer to the slot.
    engine::Ref<ItemCellView> self(cell);
    cell->btnSelect->onClick.AddListener([self] {
      if (ItemCellView* c = self.Get()) c->OnSelect();
    });
  }
  return row;
}

void ItemCellViewRow::SetData(const std::vector<ShelfItem>& list, std::size_t start) {
  for (std::size_t i = 0; i < kSlots; ++i) {
    ItemCellView* cell = cellViews[i].Get();
    if (cell == nullptr) continue;
    const std::size_t index = start + i;
    // With 7 items and start 6, the first slot gets list[6] and the others null.
    cell->SetData(index < list.size() ? &list[index] : nullptr, *this);
  }
}

void ItemCellViewRow::RefreshCellView() {
  for (const engine::Ref<ItemCellView>& cell : cellViews)
    if (ItemCellView* c = cell.Get()) c->OnRefreshUI();
}

}  // namespace game
