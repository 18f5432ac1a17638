#pragma once

#include <optional>
#include <vector>

#include "config/daily_gift_data_manager.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_list_data_source.hpp"
#include "engine/ui/scroll_list_view.hpp"
#include "ui/popup.hpp"

namespace game {

// The daily gift calendar: one row per day on a recycling list, today's row with its claim
// button, and the time left until the next day's gift. Which day it is comes from the profile's
// DAY count and the "dailygift.collected" flag, set by the level's day check.
class PopupDailyGift : public Popup, public engine::ScrollListDataSource {
 public:
  // Length of a row along the list, canvas units (buttons need 140).
  static constexpr float kRowSize = 160.0f;

  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Label> txtNextRewardTime;
  // The calendar as last shown; none until the first showing.
  std::optional<std::vector<DailyGiftDataManager::DailyGiftData>> listDailyGift;
  engine::Ref<engine::ScrollListView> scroller;

  // Makes the popup under the popup manager's object.
  static PopupDailyGift* Make(engine::Transform& parent);

  // Fills the list on the first showing, refreshes its rows on later ones, and scrolls to today.
  void OnShow() override;
  // Takes the calendar from the content and shows it from the top.
  void Reload();
  // Waits 1 s of game time, then scrolls over 1 s to today's row (the last row past the calendar).
  engine::Routine IEShow();
  // Shows the time left until the next gift while it counts down, and shows the rows again when
  // the calendar's day or today's taken flag changed under the open popup (a day check).
  void Update() override;

  int GetNumberOfCells(engine::ScrollListView& list) override;
  float GetCellViewSize(engine::ScrollListView& list, int dataIndex) override;
  engine::ScrollListCell* GetCellView(engine::ScrollListView& list, int dataIndex) override;

  // The row the calendar scrolls to: DAY - 1, kept inside the rows there are.
  static int TodayRow(int day, int rows);

 private:
  // The calendar state the rows were filled against.
  int shownDay_ = -1;
  bool shownTaken_ = false;
  void NoteShownState();
};

}  // namespace game
