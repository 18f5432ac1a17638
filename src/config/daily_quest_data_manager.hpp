#pragma once

#include <cstdint>
#include <vector>

#include "config/daily_quest_data.hpp"
#include "engine/platform/json_value.hpp"

namespace game {

// The mission table: every mission that can be drawn. A row's index is its identity in the stored
// day's selection and in analytics.
class DailyQuestDataManager {
 public:
  std::vector<DailyQuestData> dailyQuestDatas;

  // The table written in `json`; rows with faults are left out.
  static DailyQuestDataManager FromJson(const engine::JsonValue& json);
};

}  // namespace game
