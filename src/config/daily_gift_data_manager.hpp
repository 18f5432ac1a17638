#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/json_value.hpp"
#include "profile/item_id.hpp"

namespace game {

// The daily gift calendar ("ConfigData/DailyGiftDataManager"): one entry per gift day in day
// order, entry 0 being day 1. The game offers gifts while the profile's DAY count is 7 or less.
class DailyGiftDataManager {
 public:
  // Days the calendar is meant to hold.
  static constexpr std::size_t kGiftDays = 7;

  // One day's gift: values[i] of items[i] for each i.
  struct DailyGiftData {
    std::vector<ItemID> items;
    std::vector<std::int32_t> values;
  };

  std::vector<DailyGiftData> dailyGiftDataCollection;

  // The gift of 1-based `day`; null outside the calendar.
  const DailyGiftData* GiftOfDay(std::int32_t day) const;

  // The calendar written in `json`; days with faults are left out.
  static DailyGiftDataManager FromJson(const engine::JsonValue& json);
};

}  // namespace game
