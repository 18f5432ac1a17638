#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "profile/item_id.hpp"

namespace game {

// One row of the mission table. The row's fields are read-only content; the progress and the
// completed/claimed flags live in the device store under keys named after the mission type, so
// rows of the same type share them.
class DailyQuestData {
 public:
  // What a mission counts. The values are stored and sent to analytics: they are fixed.
  enum class DailyQuestType : std::int32_t {
    Rescue_Hostages = 0,
    Kill_Enemies = 1,
    Explode_Barels = 2,
    Complete_Levels = 3,
    Kill_Bosses = 4,
    Kill_Fly_Enemies = 5,
    Score_Headshots = 6,
    Fire_Bullets = 7,
    Fire_Pistols_Bullets = 8,
    Earn_Coin = 9,
    Complete_All_Missions = 10,
    DailyQuestTypeCount = 11,
  };

  DailyQuestType type = DailyQuestType::Kill_Enemies;
  std::int32_t targetCount = 1;
  ItemID rewardID = ItemID::COIN;
  std::int32_t rewardCount = 0;
  std::int32_t unlockLevel = 1;

  // The type's name with each "_" as a space ("Kill Enemies").
  std::string name() const;

  // Stored progress of this mission type (device key "DailyQuest<TypeName>"), 0 when absent.
  std::int32_t completeCount() const;
  // Stores new progress; a completed mission keeps its count. Reaching targetCount marks it
  // completed, adds 1 to the Complete_All_Missions mission and logs dailyQuestCompleted with the
  // row's index in the mission service's table.
  void SetCompleteCount(std::int32_t value);
  // Stored completed flag ("isCompletedDailyQuest<TypeName>" holds 1).
  bool isCompleted() const;
  // Stores the completed flag as 1 or 0.
  void SetIsCompleted(bool value);
  // Stored claimed flag ("isClaimedDailyQuest<TypeName>" holds 1).
  bool isClaimed() const;
  // Stores the claimed flag as 1 or 0.
  void SetIsClaimed(bool value);
  // Back to in progress: count 0, not completed, not claimed.
  void Reset();

  // The enumerator name ("Kill_Enemies"); empty for a value outside the list.
  static std::string_view TypeName(DailyQuestType type);
  // The type whose enumerator name is exactly `name` (DailyQuestTypeCount excluded).
  static std::optional<DailyQuestType> TypeFromName(std::string_view name);
  // Device key of the progress of `type`.
  static std::string CompleteCountKey(DailyQuestType type);
  // Device key of the completed flag of `type`.
  static std::string CompletedKey(DailyQuestType type);
  // Device key of the claimed flag of `type`.
  static std::string ClaimedKey(DailyQuestType type);
};

}  // namespace game
