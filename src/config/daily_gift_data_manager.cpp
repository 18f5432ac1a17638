/*
 * Reads the gift calendar from JSON and looks up a day's gift by its 1-based number. Each day is
 * two parallel lists joined by index, so the reader reports lists that cannot be paired.
 */
#include "config/daily_gift_data_manager.hpp"

#include <limits>

#include "engine/platform/json_reader.hpp"

namespace game {

const DailyGiftDataManager::DailyGiftData* DailyGiftDataManager::GiftOfDay(std::int32_t day) const {
  // With seven entries, day 1 gives entry 0 and day 7 entry 6, while 0 and 8 give null.
  if (day < 1 || static_cast<std::size_t>(day) > dailyGiftDataCollection.size()) return nullptr;
  return &dailyGiftDataCollection[static_cast<std::size_t>(day - 1)];
}

DailyGiftDataManager DailyGiftDataManager::FromJson(const engine::JsonValue& json) {
  DailyGiftDataManager calendar;
  json.OnlyKnown({"dailyGiftDataCollection"});
  calendar.dailyGiftDataCollection =
      json.ObjectList<DailyGiftData>("dailyGiftDataCollection", [](const engine::JsonValue& day) {
        day.OnlyKnown({"items", "values"});
        DailyGiftData gift;
        const std::optional<engine::JsonValue> items = day.Array("items");
        const std::optional<engine::JsonValue> values = day.Array("values");
        if (!items || !values) return std::optional<DailyGiftData>();
        for (const engine::JsonValue& item : items->Elements())
          if (auto id = item.AsNamed<ItemID>("an item", ItemIDFromName)) gift.items.push_back(*id);
        for (const engine::JsonValue& value : values->Elements())
          if (auto v = value.AsInt(1, std::numeric_limits<std::int32_t>::max())) gift.values.push_back(*v);
        // Compares the lengths as written, not those of the filled vectors, so a misspelt item
        // among three, already reported, does not also raise a length fault against three values.
        if (items->size() != values->size())
          day.Fault("items and values must have the same length (" + std::to_string(items->size()) + " and " +
                    std::to_string(values->size()) + ")");
        // Two empty lists pass the length test, so they need this one.
        if (items->size() == 0) items->Fault("a gift day must give something");
        return std::optional<DailyGiftData>(std::move(gift));
      });
  return calendar;
}

}  // namespace game
