#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "config/daily_quest_data.hpp"
#include "config/daily_quest_data_manager.hpp"
#include "core/singleton.hpp"

namespace game {

// The day's missions. Gameplay reports progress by mission type through AchieveQuest. Today's
// selection is kept in the device store under "DailyQuestIndexs" as table indexes each followed
// by ";"; each mission type's progress and flags are kept there too (see DailyQuestData).
class DailyQuestManager : public Singleton<DailyQuestManager> {
 public:
  using DailyQuestType = DailyQuestData::DailyQuestType;

  // The mission table's content file, relative to the content folder and without ".json".
  static constexpr const char* kTablePath = "ConfigData/DailyQuestDataManager";
  // Device store key of today's selection.
  static constexpr const char* kSelectionKey = "DailyQuestIndexs";

  // Missions a day unless questCount is changed.
  static constexpr std::int32_t kQuestCount = 4;

  // Missions per day.
  std::int32_t questCount = kQuestCount;
  // Today's missions, rows of the table; none before a selection exists. Replacing the table
  // reloads it.
  std::optional<std::vector<DailyQuestData*>> currentQuestData;

  // Reads the table from kTablePath, then loads the stored selection or draws a new one.
  void Awake() override;

  // The mission table.
  const DailyQuestDataManager& dailyQuestDataManager() const { return table_; }
  // Replaces the mission table and reloads today's missions from the stored selection.
  void SetDailyQuestDataManager(DailyQuestDataManager table);
  // Index of `quest` in the table; -1 for a row that is not one of the table's.
  std::int32_t IndexOf(const DailyQuestData& quest) const;

  // Adds `add` (may be negative) to the first current mission of `type`, stopping at the ends of
  // the 32-bit range; nothing when the Missions feature is locked or no current mission has that type.
  void AchieveQuest(DailyQuestType type, std::int32_t add);
  // The first table row of `type`; null when the table has none.
  const DailyQuestData* GetQuestData(DailyQuestType type) const;
  // True when some current mission is completed and its reward not yet claimed.
  bool HasCompletedQuest() const;
  // Clears every mission's progress and draws a new day's list.
  void InitNewQuest();
  // Resets the stored progress and flags of every table row.
  void ResetDailyQuest();
  // The rows of the stored selection in stored order (indexes outside the table skipped); none
  // when nothing is stored.
  std::optional<std::vector<DailyQuestData*>> LoadQuest();
  // Draws and stores a new list: the first Complete_All_Missions row, then rows of distinct types
  // drawn at random among those unlocked at the profile level, up to questCount. None, with the
  // stored selection untouched, when no row is unlocked.
  std::optional<std::vector<DailyQuestData*>> SelectRandomQuest();

 private:
  DailyQuestDataManager table_;
};

}  // namespace game
