#include "config/daily_quest_manager.hpp"

namespace game {

void DailyQuestManager::Awake() {}

void DailyQuestManager::AchieveQuest(DailyQuestType type, std::int32_t add) {
  if (!currentQuestData) return;
  for (DailyQuestData& quest : *currentQuestData) {
    if (quest.type != type) continue;
    quest.SetCompleteCount(quest.completeCount() + add);
    return;
  }
}

}  // namespace game
