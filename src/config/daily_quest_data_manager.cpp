/*
 * Builds the mission table from JSON, checking each row's fields one by one. A field that cannot
 * be read keeps its default and reading goes on, so one pass reports all the bad fields of a row.
 */
#include "config/daily_quest_data_manager.hpp"

#include <limits>

#include "engine/platform/json_reader.hpp"

namespace game {

DailyQuestDataManager DailyQuestDataManager::FromJson(const engine::JsonValue& json) {
  using DailyQuestType = DailyQuestData::DailyQuestType;
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  DailyQuestDataManager table;
  json.OnlyKnown({"dailyQuestDatas"});
  table.dailyQuestDatas = json.ObjectList<DailyQuestData>("dailyQuestDatas", [](const engine::JsonValue& row) {
    row.OnlyKnown({"type", "targetCount", "rewardID", "rewardCount", "unlockLevel"});
    DailyQuestData quest;
    // DailyQuestTypeCount only counts the types; TypeFromName does not know it as a mission.
    if (auto v = row.Named<DailyQuestType>("type", "a mission type", DailyQuestData::TypeFromName)) quest.type = *v;
    // The minimum of 1 matters: a target of 0 would be reached by storing a count of 0.
    if (auto v = row.Int("targetCount", 1, kMax)) quest.targetCount = *v;
    if (auto v = row.Named<ItemID>("rewardID", "an item", ItemIDFromName)) {
      quest.rewardID = *v;
      // None is a value the lookup can return, so it has to be refused separately.
      if (*v == ItemID::None) row.FaultAt("rewardID", "a mission must reward an item");
    }
    if (auto v = row.Int("rewardCount", 1, kMax)) quest.rewardCount = *v;
    if (auto v = row.Int("unlockLevel", 1, kMax)) quest.unlockLevel = *v;
    return std::optional<DailyQuestData>(quest);
  });
  return table;
}

}  // namespace game
