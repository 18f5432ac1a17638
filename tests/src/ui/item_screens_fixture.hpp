#pragma once

#include <string>

#include "engine/ui/scroll_list_view.hpp"
#include "src/ui/daily_screens_fixture.hpp"
#include "ui/item_cell_view.hpp"
#include "ui/item_cell_view_row.hpp"
#include "ui/popup_item_shelf.hpp"
#include "ui/popup_warning.hpp"

namespace game::test {

// The weapon, outfit and new-item screens over the main scene: the shipped catalogues and hero
// rig, and a profile at level 5 in a real store file, with no start-up popup open.
class ItemScreens : public DailyScreens {
 protected:
  ItemScreens() {
    content.LoadHeroRig();
    StartOn(1, true);
    user = CurrentUser::main();
  }
  // Opens the screen `id` and lets its opening play.
  template <class T>
  T* Open(PopupID id) {
    popups()->OpenPopup(id);
    Seconds(0.5f);
    return Get<T>(id);
  }
  // The filled slot showing `id` on the page in view, or null.
  static ItemCellView* CellOf(PopupItemShelf& screen, ItemID id) {
    engine::ScrollListView& list = *screen.pages[static_cast<std::size_t>(screen.currentPanel)]->scroller;
    for (int i = list.firstVisibleIndex(); i >= 0 && i <= list.lastVisibleIndex(); ++i)
      if (auto* row = dynamic_cast<ItemCellViewRow*>(list.GetCellViewAtDataIndex(i)))
        for (const engine::Ref<ItemCellView>& cell : row->cellViews)
          if (cell->item != nullptr && cell->item->id == id && cell->container->activeSelf()) return cell.Get();
    return nullptr;
  }
  // The text of the open warning; empty when none is open.
  std::string WarningText() {
    return IsOpen(PopupID::PopupWarning) ? Get<PopupWarning>(PopupID::PopupWarning)->txtDesc->text() : "";
  }

  CurrentUser* user = nullptr;
};

}  // namespace game::test
