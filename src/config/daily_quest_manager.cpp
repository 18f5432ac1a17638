/*
 * Picks the day's missions from the mission table, keeps the pick on the device and counts
 * progress on it. Awake fills the table first, because both ways of getting a selection, loading
 * the stored one and drawing a new one, hand out pointers to the table's own rows. Those pointers
 * hold only as long as the row vector is neither replaced nor resized, so a new table has to be
 * followed by a new load. Progress reported by type goes straight to the matching row of the
 * current selection.
 */
#include "config/daily_quest_manager.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "config/config_data_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/json_reader.hpp"
#include "profile/current_user.hpp"
#include "services/firebase_analytics_manager.hpp"

namespace game {

namespace {

// Without a live profile the level counts as 1, so rows with an unlockLevel of 1 or less can still
// be drawn.
std::int32_t ProfileLevel() {
  const CurrentUser* user = CurrentUser::main();
  return user != nullptr ? user->level() : 1;
}

// A stored piece that is not a number reads as 0, as it always has.
std::int32_t ParseIndex(std::string_view piece) {
  std::int32_t value = 0;
  // from_chars stops at the first character that does not fit, hence the test that it reached the
  // end: "12" gives 12, while "12x" and a number too large for 32 bits give 0, which LoadQuest
  // takes as the first row.
  const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  return ec == std::errc() && end == piece.data() + piece.size() ? value : 0;
}

}  // namespace

void DailyQuestManager::Awake() {
  std::vector<std::string> faults;
  engine::JsonReader reader(faults);
  if (const std::optional<engine::JsonValue> json =
          reader.Load(engine::ContentDirectory::Resolve(std::string(kTablePath) + ".json")))
    table_ = DailyQuestDataManager::FromJson(*json);
  for (const std::string& fault : faults) spdlog::error("{}", fault);
  // Must come after the table is filled, since stored indexes are checked against its size.
  currentQuestData = LoadQuest();
  // Only nullopt leads to a draw. A stored text whose pieces are all skipped gives an empty list,
  // and that counts as a selection.
  if (!currentQuestData) {
    ResetDailyQuest();
    currentQuestData = SelectRandomQuest();
  }
}

void DailyQuestManager::SetDailyQuestDataManager(DailyQuestDataManager table) {
  table_ = std::move(table);
  // The old pointers led into the rows just replaced, so they are fetched again. With nothing
  // stored the selection becomes none; no draw happens here.
  currentQuestData = LoadQuest();
}

// Compares addresses, not contents: a copy of a row gives -1 even when all its fields match.
std::int32_t DailyQuestManager::IndexOf(const DailyQuestData& quest) const {
  const std::vector<DailyQuestData>& rows = table_.dailyQuestDatas;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (&rows[i] == &quest) return static_cast<std::int32_t>(i);
  return -1;
}

void DailyQuestManager::AchieveQuest(DailyQuestType type, std::int32_t add) {
  if (!ConfigDataManager::Instance()->FeatureUnlockConfig().IsUnlocked(FeatureUnlockConfig::FeatureID::Missions))
    return;
  if (!currentQuestData) return;
  for (DailyQuestData* quest : *currentQuestData) {
    if (quest->type != type) continue;
    // The stored count is the device's to keep and may be anything: add in a wider type and
    // stop at the ends instead of wrapping round.
    const std::int64_t sum = static_cast<std::int64_t>(quest->completeCount()) + add;
    quest->SetCompleteCount(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    // One row per report is enough, as SelectRandomQuest lists a type at most once.
    return;
  }
}

const DailyQuestData* DailyQuestManager::GetQuestData(DailyQuestType type) const {
  for (const DailyQuestData& quest : table_.dailyQuestDatas)
    if (quest.type == type) return &quest;
  return nullptr;
}

bool DailyQuestManager::HasCompletedQuest() const {
  if (!currentQuestData) return false;
  return std::any_of(currentQuestData->begin(), currentQuestData->end(),
                     [](const DailyQuestData* q) { return q->isCompleted() && !q->isClaimed(); });
}

void DailyQuestManager::InitNewQuest() {
  ResetDailyQuest();
  currentQuestData = SelectRandomQuest();
}

// Goes over the whole table and not just today's rows, so a row drawn next starts clean as well.
void DailyQuestManager::ResetDailyQuest() {
  for (DailyQuestData& quest : table_.dailyQuestDatas) quest.Reset();
}

std::optional<std::vector<DailyQuestData*>> DailyQuestManager::LoadQuest() {
  const std::string stored = engine::DeviceStore::Get().GetString(kSelectionKey);
  if (stored.empty()) return std::nullopt;
  std::vector<DailyQuestData*> quests;
  std::string_view rest = stored;
  // Cuts the text at each ";": "3;0;7;" gives the rows 3, 0 and 7, and the last ";" leaves nothing
  // to read. Empty pieces are passed over, and an index stored twice is listed twice.
  while (!rest.empty()) {
    const std::size_t cut = rest.find(';');
    const std::string_view piece = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    if (piece.empty()) continue;
    const std::int32_t index = ParseIndex(piece);
    // The stored text can name rows that the present table does not have, for example after the
    // table became shorter.
    if (index < 0 || static_cast<std::size_t>(index) >= table_.dailyQuestDatas.size()) continue;
    quests.push_back(&table_.dailyQuestDatas[static_cast<std::size_t>(index)]);
  }
  return quests;
}

std::optional<std::vector<DailyQuestData*>> DailyQuestManager::SelectRandomQuest() {
  const std::int32_t level = ProfileLevel();
  std::vector<DailyQuestData*> candidates;
  for (DailyQuestData& quest : table_.dailyQuestDatas)
    if (quest.unlockLevel <= level) candidates.push_back(&quest);
  if (candidates.empty()) {
    spdlog::debug("Khong co daily quest nao duoc unlock");
    return std::nullopt;
  }

  std::vector<DailyQuestData*> list;
  // This row is looked up in the whole table, so its unlockLevel is not consulted. It takes one of
  // the questCount places: with 4, up to three draws follow.
  for (DailyQuestData& quest : table_.dailyQuestDatas)
    if (quest.type == DailyQuestType::Complete_All_Missions) {
      list.push_back(&quest);
      break;
    }
  auto listed = [&](const DailyQuestData* q) {
    return std::any_of(list.begin(), list.end(), [&](const DailyQuestData* l) { return l->type == q->type; });
  };
  // Drawing among every candidate and redrawing when the type is already listed picks each
  // remaining row with equal chance; drawing among the remaining rows does the same without retries.
  while (list.size() < static_cast<std::size_t>(std::max(questCount, 0))) {
    // Also removes the row drawn in the previous pass, since its type is now listed. When the
    // types run out the list stays shorter than questCount.
    std::erase_if(candidates, listed);
    if (candidates.empty()) break;
    list.push_back(candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))]);
  }

  std::string selection;
  // Rows 5 and 2 are written as "5;2;", the form LoadQuest takes apart.
  for (const DailyQuestData* quest : list) selection += std::to_string(IndexOf(*quest)) + ";";
  engine::DeviceStore::Get().SetString(kSelectionKey, selection);
  for (std::size_t p = 0; p < list.size(); ++p)
    FirebaseAnalyticsManager::Instance()->LogEvent("dailyQuestAdd",
                                                   {{"questType", "normal"}, {"questID", std::to_string(p)}});
  return list;
}

}  // namespace game
