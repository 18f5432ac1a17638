#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/daily_quest_data.hpp"

namespace game {

// The mission table: every mission that can be drawn. A row's index is its identity.
class DailyQuestDataManager {
 public:
  std::vector<DailyQuestData> dailyQuestDatas;

  // Reads the table from its JSON form; faults are appended to `faults` as "file: field: what"
  // lines (with `file` as given) and rows with faults are left out.
  static DailyQuestDataManager FromJson(const nlohmann::json& json, const std::string& file,
                                        std::vector<std::string>& faults);
};

}  // namespace game
