/*
 * Keeps the progress of a mission row in the device store, with the keys built from the type's
 * name. Nothing is cached in the row: each getter reads the store and each setter writes it.
 * SetCompleteCount drives the flow, turning a reached target into a completed flag, a step for
 * Complete_All_Missions and an analytics event.
 */
#include "config/daily_quest_data.hpp"

#include "config/daily_quest_manager.hpp"
#include "config/daily_quest_type.hpp"
#include "config/enum_names.hpp"
#include "engine/platform/device_store.hpp"
#include "services/firebase_analytics_manager.hpp"

namespace game {

namespace {

// These spellings are both the names accepted by TypeFromName and part of the device keys, so
// changing one detaches the progress already stored under it.
constexpr EnumNames<DailyQuestType, 11> kTypeNames({{
    {DailyQuestType::Rescue_Hostages, "Rescue_Hostages"},
    {DailyQuestType::Kill_Enemies, "Kill_Enemies"},
    {DailyQuestType::Explode_Barels, "Explode_Barels"},
    {DailyQuestType::Complete_Levels, "Complete_Levels"},
    {DailyQuestType::Kill_Bosses, "Kill_Bosses"},
    {DailyQuestType::Kill_Fly_Enemies, "Kill_Fly_Enemies"},
    {DailyQuestType::Score_Headshots, "Score_Headshots"},
    {DailyQuestType::Fire_Bullets, "Fire_Bullets"},
    {DailyQuestType::Fire_Pistols_Bullets, "Fire_Pistols_Bullets"},
    {DailyQuestType::Earn_Coin, "Earn_Coin"},
    {DailyQuestType::Complete_All_Missions, "Complete_All_Missions"},
}});

}  // namespace

std::string_view DailyQuestData::TypeName(DailyQuestType type) { return kTypeNames.Name(type); }

std::optional<DailyQuestType> DailyQuestData::TypeFromName(std::string_view text) { return kTypeNames.FromName(text); }

std::string DailyQuestData::CompleteCountKey(DailyQuestType type) { return "DailyQuest" + std::string(TypeName(type)); }
std::string DailyQuestData::CompletedKey(DailyQuestType type) {
  return "isCompletedDailyQuest" + std::string(TypeName(type));
}
std::string DailyQuestData::ClaimedKey(DailyQuestType type) {
  return "isClaimedDailyQuest" + std::string(TypeName(type));
}

std::string DailyQuestData::name() const {
  std::string text(TypeName(type));
  for (char& c : text)
    if (c == '_') c = ' ';
  return text;
}

std::int32_t DailyQuestData::completeCount() const {
  return engine::DeviceStore::Get().GetInt(CompleteCountKey(type), 0);
}

void DailyQuestData::SetCompleteCount(std::int32_t value) {
  // `value` is the new total, not an amount to add. Once the flag is set, further totals are
  // dropped until the flag is cleared, as Reset does.
  if (isCompleted()) return;
  if (value >= targetCount) {
    // Flagged before reporting, so a Complete_All_Missions row that completes here ignores its own report.
    SetIsCompleted(true);
    DailyQuestManager* manager = DailyQuestManager::Instance();
    manager->AchieveQuest(DailyQuestType::Complete_All_Missions, 1);
    FirebaseAnalyticsManager::Instance()->LogEvent(
        "dailyQuestCompleted", {{"questType", "normal"}, {"questID", std::to_string(manager->IndexOf(*this))}});
  }
  // Written last and not capped: with a target of 10, a total of 12 sets the flag and is stored as
  // 12.
  engine::DeviceStore::Get().SetInt(CompleteCountKey(type), value);
}

// An absent key reads as 0, so a mission never touched is not completed.
bool DailyQuestData::isCompleted() const { return engine::DeviceStore::Get().GetInt(CompletedKey(type), 0) == 1; }
void DailyQuestData::SetIsCompleted(bool value) {
  engine::DeviceStore::Get().SetInt(CompletedKey(type), value ? 1 : 0);
}
bool DailyQuestData::isClaimed() const { return engine::DeviceStore::Get().GetInt(ClaimedKey(type), 0) == 1; }
void DailyQuestData::SetIsClaimed(bool value) { engine::DeviceStore::Get().SetInt(ClaimedKey(type), value ? 1 : 0); }

void DailyQuestData::Reset() {
  // Writes the store directly because SetCompleteCount returns early for a completed mission and
  // would leave the old count.
  engine::DeviceStore::Get().SetInt(CompleteCountKey(type), 0);
  SetIsClaimed(false);
  SetIsCompleted(false);
}

}  // namespace game
