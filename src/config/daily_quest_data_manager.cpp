#include "config/daily_quest_data_manager.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "config/content_reader.hpp"

namespace game {

DailyQuestDataManager DailyQuestDataManager::FromJson(const nlohmann::json& json, ContentReader& reader) {
  using DailyQuestType = DailyQuestData::DailyQuestType;
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  DailyQuestDataManager table;
  reader.OnlyKnown(json, "", {"dailyQuestDatas"});
  table.dailyQuestDatas = reader.ObjectList<DailyQuestData>(
      json, "dailyQuestDatas", "", [&](const nlohmann::json& row, const std::string& path) {
        reader.OnlyKnown(row, path, {"type", "targetCount", "rewardID", "rewardCount", "unlockLevel"});
        DailyQuestData quest;
        // DailyQuestTypeCount only counts the types; TypeFromName does not know it as a mission.
        if (auto v =
                reader.NamedField<DailyQuestType>(row, "type", path, "a mission type", DailyQuestData::TypeFromName))
          quest.type = *v;
        if (auto v = reader.Int(row, "targetCount", path, 1, kMax)) quest.targetCount = *v;
        if (auto v = reader.Item(row, "rewardID", path)) {
          quest.rewardID = *v;
          if (*v == ItemID::None) reader.Fault(ContentReader::Field(path, "rewardID"), "a mission must reward an item");
        }
        if (auto v = reader.Int(row, "rewardCount", path, 1, kMax)) quest.rewardCount = *v;
        if (auto v = reader.Int(row, "unlockLevel", path, 1, kMax)) quest.unlockLevel = *v;
        return std::optional<DailyQuestData>(quest);
      });
  return table;
}

}  // namespace game
