#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "config/daily_quest_data.hpp"
#include "config/daily_quest_data_manager.hpp"
#include "core/singleton.hpp"

namespace game {

// The day's missions. Gameplay reports progress by type through AchieveQuest; the selection is
// kept in the device store under "DailyQuestIndexs" as table indexes each followed by ";".
class DailyQuestManager : public Singleton<DailyQuestManager> {
 public:
  using DailyQuestType = DailyQuestData::DailyQuestType;

  // The mission table, read by the service itself from content/ConfigData/DailyQuestConfig.json.
  const DailyQuestDataManager* dailyQuestDataManager = nullptr;
  // Missions per day.
  std::int32_t questCount = 4;
  // Today's missions (copies of table rows); none before the first selection.
  std::optional<std::vector<DailyQuestData>> currentQuestData;

  // Loads the stored selection, or draws a new one when there is none.
  void Awake() override;

  // Adds `add` (may be negative) to the first current mission of `type`; nothing when the
  // Missions feature is locked or no current mission has that type.
  void AchieveQuest(DailyQuestType type, std::int32_t add);
  // The first table row of `type`; none when the table has no such row.
  const DailyQuestData* GetQuestData(DailyQuestType type) const;
  // True when some current mission is completed and its reward not yet claimed.
  bool HasCompletedQuest() const;
  // Clears every mission's progress and draws a new day's list.
  void InitNewQuest();
  // Resets the stored progress and flags of every table row.
  void ResetDailyQuest();
  // The rows of the stored selection in stored order; none when nothing usable is stored.
  std::optional<std::vector<DailyQuestData>> LoadQuest() const;
  // Draws and stores a new list (Complete_All_Missions first, then distinct types among the rows
  // unlocked at the profile level); none, with the stored selection untouched, when no row is
  // unlocked.
  std::optional<std::vector<DailyQuestData>> SelectRandomQuest();
};

}  // namespace game
