#pragma once

#include <array>

#include "config/daily_gift_data_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_list_cell.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemIcon;

// One day of the gift calendar: "Day N", up to three gift slots (icon and amount), and either the
// claim button (today, not taken yet) or the tick (a day gone by, or today's gift taken).
class DailyGiftCellView : public engine::ScrollListCell {
 public:
  // Gift slots a row shows; a day with fewer items hides the rest.
  static constexpr std::size_t kSlots = 3;
  // Device key that holds 1 once today's gift is taken.
  static constexpr const char* kCollectedKey = "dailygift.collected";
  // Gift days the calendar offers; from DAY 8 on every row is ticked.
  static constexpr int kLastGiftDay = 7;

  engine::Ref<engine::Label> txtDay;
  std::array<engine::Ref<engine::Label>, kSlots> txtValue;
  std::array<engine::Ref<ItemIcon>, kSlots> imgItem;
  engine::Ref<engine::Button> btnClaim;
  engine::Ref<engine::GameObject> objClaimedTick;
  // The row's gift.
  DailyGiftDataManager::DailyGiftData dailyGiftData;
  // The 0-based row index last shown.
  int number = 0;

  // Builds a row of `height` canvas units under `parent`.
  static DailyGiftCellView* Build(engine::Transform& parent, float height);

  // Shows `data` as row `number` (0-based; the row of day number + 1) against the profile's DAY
  // and the collected flag.
  void SetData(const DailyGiftDataManager::DailyGiftData& data, int number);
  // Takes today's gift: every item of the row is credited and the day marked taken in one profile
  // write, then coins and gems fly to their counters and a weapon or outfit is announced. Does
  // nothing unless this row is today's and the gift is still there.
  void OnClaim();
  // Shows the row's data again (a later opening of the calendar).
  void RefreshCellView() override;

  // The profile's DAY: the calendar's day (0 before the first day check, or without a profile).
  static int CalendarDay();
  // Whether today's gift has been taken ("dailygift.collected" is 1).
  static bool TodayTaken();
  // Whether row `day` (1-based) offers its claim: today's day of the calendar, not taken yet.
  static bool CanClaim(int day);
  // Whether row `day` (1-based) shows the tick.
  static bool IsTicked(int day);

 private:
  bool wired_ = false;
};

}  // namespace game
