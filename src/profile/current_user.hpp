#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "profile/custom_schedule.hpp"
#include "profile/date_time.hpp"
#include "profile/item_id.hpp"
#include "profile/user.hpp"

namespace pugi {
class xml_node;
}  // namespace pugi

namespace game {

// The live player profile: the User record plus the item inventory, the identifiers and the two
// countdowns. Exactly one is live, CurrentUser::main(); every item write saves it to the device
// store at once (UserUtils) and refreshes every ItemCounter.
class CurrentUser : public User {
 public:
  // XML element of the online-reward (daily gift) countdown.
  static constexpr const char* Str_onlineReward_Element = "onlineReward_Element";
  // XML element of the daily-mission countdown.
  static constexpr const char* Str_DailyMission_Element = "dailyMission_Element";
  // Id of the online-reward countdown.
  static constexpr const char* kOnlineRewardScheduleId = "OnlineRewardSchedule";
  // Id of the daily-mission countdown.
  static constexpr const char* kDailyMissionScheduleId = "DailyMissionSchedule";
  // Length of the online-reward countdown: 1 day.
  static constexpr Ticks onlineRewardTimeSpan = std::chrono::days(1);
  // Length of the daily-mission countdown: 1 day.
  static constexpr Ticks dailyMissionTimeSpan = std::chrono::days(1);

  // Reads and writes one item count: `user[ItemID::COIN] += 10`.
  class ItemRef {
   public:
    ItemRef(CurrentUser& user, ItemID id) : user_(user), id_(id) {}
    operator std::int32_t() const { return user_.GetItem(id_); }  // NOLINT: reads like the count
    ItemRef& operator=(std::int32_t value) {
      user_.SetItem(id_, value);
      return *this;
    }
    ItemRef& operator+=(std::int32_t amount) { return *this = user_.GetItem(id_) + amount; }
    ItemRef& operator-=(std::int32_t amount) { return *this = user_.GetItem(id_) - amount; }

   private:
    CurrentUser& user_;
    ItemID id_;
  };

  // A fresh profile: hardwareID = userID = the device identifier, empty inventory, User defaults,
  // both countdowns new (1 day, not counting) and not registered with the clock.
  CurrentUser();
  // Detaches the countdowns, which the clock may still hold, from this profile.
  ~CurrentUser() override;
  CurrentUser(const CurrentUser&) = delete;
  CurrentUser& operator=(const CurrentUser&) = delete;

  // The live profile; null until start-up loads one. Do not keep the pointer across a replacement.
  static CurrentUser* main();
  // Makes `user` the live profile (destroying the old one), then registers its two countdowns with
  // the clock (TrueTime::Schedule). Null leaves no live profile.
  static void SetMain(std::unique_ptr<CurrentUser> user);

  // The daily gift's countdown ("OnlineRewardSchedule"), owned by this profile.
  std::shared_ptr<CustomSchedule> onlineRewardSchedule;
  // The daily missions' countdown ("DailyMissionSchedule"), owned by this profile.
  std::shared_ptr<CustomSchedule> dailyMissionSchedule;
  // User identifier; a new profile takes the device identifier.
  std::string userID;
  // The device identifier, read when the profile is created.
  std::string hardwareID;
  // Item counts: only items that were set, or read once with a starting entry.
  std::map<ItemID, std::int32_t> inventory;
  // Carried through reading and writing; nothing in the game sets it.
  std::optional<DateTime> lastSave;

  // The count of id. An item not in the inventory takes the first starting entry of
  // ProfileAssistant's firstStartInventory (stored, not saved); without one it reads 0 (not stored).
  std::int32_t GetItem(ItemID id);
  // Stores value (any int32) and saves. COIN set to 1 or more first reports the new balance to the
  // daily missions (Earn_Coin).
  void SetItem(ItemID id, std::int32_t value);
  // The count of id, readable and writable as above.
  ItemRef operator[](ItemID id) { return ItemRef(*this, id); }

  // Adds each amount to its item and saves once, so the device store file takes every change at
  // once (device keys set just before, such as a claimed flag, go in the same file write). Coins
  // ending at 1 or more report the balance to the daily missions, as SetItem does.
  void AddItems(const std::vector<std::pair<ItemID, std::int32_t>>& amounts);
  // Device store key of the amount of `id` granted and not yet handed over ("reward.owed.0" for
  // coins): a reward that reaches the profile bit by bit, as its icons land, is owed meanwhile.
  static std::string OwedKey(ItemID id);
  // Records `amount` more of `id` as owed and saves; a game stopped before it is paid hands it over
  // at its next start (SettleOwed).
  void Owe(ItemID id, std::int32_t amount);
  // Hands over `amount` of what is owed of `id`: the owed amount falls and the item grows (as
  // SetItem, missions told) in the same file write.
  void PayOwed(ItemID id, std::int32_t amount);
  // Hands over whatever is still owed, every item in one save; nothing is saved when nothing is owed.
  void SettleOwed();
  // Writes the profile to the device store (UserUtils::WriteProfileOnDevice), then refreshes every
  // ItemCounter.
  void Save();
  // Runs logic on the record of levelNumber, made (default) and inserted when absent. Does not save.
  void UpdateLevelStatistic(std::int32_t levelNumber, const std::function<void(LevelStatistic&)>& logic);

  // Appends the "user" element (identity attributes, the two countdowns, "inventory", "sessions")
  // to parent and returns it.
  pugi::xml_node Serialize(pugi::xml_node parent) const;
  // The stored text: the "user" element alone, on one line, without a declaration.
  std::string SerializeToText() const;
  // The profile written in element, with its countdowns registered with the clock; a fresh profile
  // (not registered) when a required part is missing or a number does not parse.
  static std::unique_ptr<CurrentUser> Deserialize(const pugi::xml_node& element);
  // As Deserialize, but null with whyNot set on failure; registers the countdowns only when
  // registerSchedules (a profile that may be rejected must not displace the live one's countdowns).
  static std::unique_ptr<CurrentUser> TryDeserialize(const pugi::xml_node& element, bool registerSchedules,
                                                     std::string& whyNot);

 private:
  void RegisterSchedules();
};

}  // namespace game
