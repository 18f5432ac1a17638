#include "config/daily_quest_data.hpp"

#include <array>

#include "engine/platform/device_store.hpp"

namespace game {

namespace {

constexpr std::array<std::string_view, 11> kTypeNames = {
    "Rescue_Hostages", "Kill_Enemies",    "Explode_Barels",       "Complete_Levels",
    "Kill_Bosses",     "Kill_Fly_Enemies", "Score_Headshots",     "Fire_Bullets",
    "Fire_Pistols_Bullets", "Earn_Coin",  "Complete_All_Missions",
};

}  // namespace

std::string_view DailyQuestData::TypeName(DailyQuestType type) {
  const auto index = static_cast<std::size_t>(type);
  return index < kTypeNames.size() ? kTypeNames[index] : std::string_view{};
}

std::optional<DailyQuestData::DailyQuestType> DailyQuestData::TypeFromName(std::string_view text) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == text) return static_cast<DailyQuestType>(i);
  return std::nullopt;
}

std::string DailyQuestData::CompleteCountKey(DailyQuestType type) {
  return "DailyQuest" + std::string(TypeName(type));
}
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
  if (isCompleted()) return;
  if (value >= targetCount) SetIsCompleted(true);
  engine::DeviceStore::Get().SetInt(CompleteCountKey(type), value);
}

bool DailyQuestData::isCompleted() const { return engine::DeviceStore::Get().GetInt(CompletedKey(type), 0) == 1; }
void DailyQuestData::SetIsCompleted(bool value) { engine::DeviceStore::Get().SetInt(CompletedKey(type), value ? 1 : 0); }
bool DailyQuestData::isClaimed() const { return engine::DeviceStore::Get().GetInt(ClaimedKey(type), 0) == 1; }
void DailyQuestData::SetIsClaimed(bool value) { engine::DeviceStore::Get().SetInt(ClaimedKey(type), value ? 1 : 0); }

void DailyQuestData::Reset() {
  engine::DeviceStore::Get().SetInt(CompleteCountKey(type), 0);
  SetIsClaimed(false);
  SetIsCompleted(false);
}

}  // namespace game
