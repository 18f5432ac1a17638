#include "config/daily_gift_data_manager.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "config/content_reader.hpp"

namespace game {

const DailyGiftDataManager::DailyGiftData* DailyGiftDataManager::GiftOfDay(std::int32_t day) const {
  if (day < 1 || static_cast<std::size_t>(day) > dailyGiftDataCollection.size()) return nullptr;
  return &dailyGiftDataCollection[static_cast<std::size_t>(day - 1)];
}

DailyGiftDataManager DailyGiftDataManager::FromJson(const nlohmann::json& json, ContentReader& reader) {
  DailyGiftDataManager calendar;
  reader.OnlyKnown(json, "", {"dailyGiftDataCollection"});
  calendar.dailyGiftDataCollection = reader.ObjectList<DailyGiftData>(
      json, "dailyGiftDataCollection", "", [&](const nlohmann::json& day, const std::string& path) {
        reader.OnlyKnown(day, path, {"items", "values"});
        DailyGiftData gift;
        const nlohmann::json* items = reader.Array(day, "items", path);
        const nlohmann::json* values = reader.Array(day, "values", path);
        if (items == nullptr || values == nullptr) return std::optional<DailyGiftData>();
        const std::string itemsPath = ContentReader::Field(path, "items");
        const std::string valuesPath = ContentReader::Field(path, "values");
        for (std::size_t i = 0; i < items->size(); ++i)
          if (auto id = reader.ItemValue((*items)[i], ContentReader::At(itemsPath, i))) gift.items.push_back(*id);
        for (std::size_t i = 0; i < values->size(); ++i)
          if (auto v = reader.IntValue((*values)[i], ContentReader::At(valuesPath, i), 1,
                                       std::numeric_limits<std::int32_t>::max()))
            gift.values.push_back(*v);
        if (items->size() != values->size())
          reader.Fault(path, "items and values must have the same length (" + std::to_string(items->size()) + " and " +
                                 std::to_string(values->size()) + ")");
        if (items->empty()) reader.Fault(itemsPath, "a gift day must give something");
        return std::optional<DailyGiftData>(std::move(gift));
      });
  return calendar;
}

}  // namespace game
