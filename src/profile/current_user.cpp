/*
 * Keeps the live player profile in one slot, changes its item counts, and turns it into XML and
 * back. Item writes go through SetItem or AddItems, which end in Save, so the stored profile and
 * the item counters follow each change. Rewards still on their way are kept as separate amounts in
 * the device store until PayOwed or SettleOwed moves them into the inventory. Reading builds a
 * fresh profile and fills it step by step, giving it up at the first bad part. The countdowns are
 * shared with the clock, so they are registered only once a profile is accepted and detached when
 * it is destroyed.
 */
#include "profile/current_user.hpp"

#include <utility>

#include <spdlog/spdlog.h>

#include "config/daily_quest_manager.hpp"
#include "config/daily_quest_type.hpp"
#include "engine/platform/device_store.hpp"
#include "profile/decimal_text.hpp"
#include "profile/item_counter.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/true_time.hpp"
#include "profile/user_utils.hpp"

namespace game {

namespace {

// The slot is built on first use and starts out null, so it is ready whichever code asks for it
// first.
std::unique_ptr<CurrentUser>& MainSlot() {
  static std::unique_ptr<CurrentUser> user;
  return user;
}

// An absent attribute and one that does not parse both come back as nullopt. Callers for which
// absence is fine, such as "outfit", test for the attribute first.
std::optional<std::int32_t> IntAttribute(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return std::nullopt;
  return DecimalText::ParseInt32(attribute.value());
}

}  // namespace

CurrentUser::CurrentUser()
    : onlineRewardSchedule(std::make_shared<CustomSchedule>(this, kOnlineRewardScheduleId, onlineRewardTimeSpan)),
      dailyMissionSchedule(std::make_shared<CustomSchedule>(this, kDailyMissionScheduleId, dailyMissionTimeSpan)),
      hardwareID(UserUtils::DeviceIdentifier()) {
  // Copied here and not in the initialiser list because userID is declared before hardwareID, so
  // it would be initialised while hardwareID was still unset.
  userID = hardwareID;
}

CurrentUser::~CurrentUser() {
  // The back pointer is cleared only while it still names this profile, so a countdown that now
  // points at another user keeps its link.
  if (onlineRewardSchedule && onlineRewardSchedule->user == this) onlineRewardSchedule->user = nullptr;
  if (dailyMissionSchedule && dailyMissionSchedule->user == this) dailyMissionSchedule->user = nullptr;
}

CurrentUser* CurrentUser::main() { return MainSlot().get(); }

void CurrentUser::SetMain(std::unique_ptr<CurrentUser> user) {
  // Moved out first: the old profile's destructor must not run while the slot still points at it.
  std::unique_ptr<CurrentUser> old = std::exchange(MainSlot(), std::move(user));
  old.reset();
  // Registration waits until the old profile is gone, so its destructor has already detached the
  // old countdowns. With a null user there is nothing to register.
  if (CurrentUser* live = MainSlot().get()) live->RegisterSchedules();
}

void CurrentUser::RegisterSchedules() {
  TrueTime::Schedule(onlineRewardSchedule);
  TrueTime::Schedule(dailyMissionSchedule);
}

// A read can insert an entry, so it may change the inventory. A count of 0 that is already stored
// is found first and returned, so an item spent down to 0 does not get its starting amount again.
std::int32_t CurrentUser::GetItem(ItemID id) {
  if (const auto it = inventory.find(id); it != inventory.end()) return it->second;
  if (const ProfileAssistant* assistant = ProfileAssistant::main()) {
    for (const InitialItem& entry : assistant->firstStartInventory) {
      if (entry.type != id) continue;
      inventory[id] = entry.initialCount;
      return entry.initialCount;
    }
  }
  return 0;
}

void CurrentUser::SetItem(ItemID id, std::int32_t value) {
  // The mission counts balances, not gains: 100 -> 150 adds 150.
  if (id == ItemID::COIN && value >= 1) DailyQuestManager::Instance()->AchieveQuest(DailyQuestType::Earn_Coin, value);
  inventory[id] = value;
  Save();
}

void CurrentUser::AddItems(const std::vector<std::pair<ItemID, std::int32_t>>& amounts) {
  for (const auto& [id, amount] : amounts) {
    // GetItem sees the entries before this one, so an id listed twice adds up: 100 coins with +10
    // and +20 become 110, then 130, and each balance is reported to the missions.
    const std::int32_t value = GetItem(id) + amount;
    if (id == ItemID::COIN && value >= 1) DailyQuestManager::Instance()->AchieveQuest(DailyQuestType::Earn_Coin, value);
    inventory[id] = value;
  }
  Save();
}

std::string CurrentUser::OwedKey(ItemID id) { return "reward.owed." + std::to_string(ItemIDValue(id)); }

void CurrentUser::Owe(ItemID id, std::int32_t amount) {
  engine::KeyValueStore& store = engine::DeviceStore::Get();
  // Adds to what is already owed, with a missing key read as 0: owing 20 and then 30 leaves 50
  // under the key.
  store.SetInt(OwedKey(id), store.GetInt(OwedKey(id), 0) + amount);
  engine::DeviceStore::Save();
  spdlog::info("reward owed: {} {}", ItemIDName(id), amount);
}

void CurrentUser::PayOwed(ItemID id, std::int32_t amount) {
  engine::KeyValueStore& store = engine::DeviceStore::Get();
  // With 50 owed, paying 20 leaves 30 under the key; paying those 30 brings it to 0 and removes
  // the key, so SettleOwed finds nothing at the next start.
  const std::int32_t left = store.GetInt(OwedKey(id), 0) - amount;
  if (left > 0) {
    store.SetInt(OwedKey(id), left);
  } else {
    store.DeleteKey(OwedKey(id));
  }
  // Comes after the owed amount is changed, because the save inside SetItem is what writes both
  // changes out together.
  SetItem(id, GetItem(id) + amount);
}

void CurrentUser::SettleOwed() {
  engine::KeyValueStore& store = engine::DeviceStore::Get();
  std::vector<std::pair<ItemID, std::int32_t>> owed;
  for (const ItemID id : {ItemID::COIN, ItemID::GEM}) {
    if (!store.HasKey(OwedKey(id))) continue;
    const std::int32_t amount = store.GetInt(OwedKey(id), 0);
    // The key goes before the item is credited, and the save in AddItems covers both. An amount of
    // 0 or less is dropped with its key and does not reach the inventory.
    store.DeleteKey(OwedKey(id));
    if (amount > 0) owed.emplace_back(id, amount);
  }
  if (owed.empty()) return;
  for (const auto& [id, amount] : owed)
    spdlog::info("profile: {} {} owed from a stopped game handed over", amount, ItemIDName(id));
  AddItems(owed);
}

void CurrentUser::Save() {
  UserUtils::WriteProfileOnDevice(*this);
  ItemCounter::RefreshAll();
}

void CurrentUser::UpdateLevelStatistic(std::int32_t levelNumber, const std::function<void(LevelStatistic&)>& logic) {
  // The logic works on a copy that is written back afterwards, so if it throws, the stored record
  // keeps its earlier values. The lookup itself inserts a default record for a new level, even
  // when logic is empty.
  LevelStatistic record = sessions[levelNumber];
  if (logic) logic(record);
  sessions[levelNumber] = record;
}

pugi::xml_node CurrentUser::Serialize(pugi::xml_node parent) const {
  pugi::xml_node user = parent.append_child("user");
  // Left out when unset, which TryDeserialize reads back as no value.
  if (lastSave) user.append_attribute("lastSave").set_value(static_cast<long long>(lastSave->ticks()));
  user.append_attribute("id").set_value(userID.c_str());
  user.append_attribute("device").set_value(hardwareID.c_str());
  user.append_attribute("name").set_value(name.c_str());
  user.append_attribute("facebookID").set_value(facebookID.c_str());
  user.append_attribute("outfit").set_value(ItemIDValue(outfit));
  user.append_attribute("weapon").set_value(ItemIDValue(weapon));

  pugi::xml_node online = user.append_child(Str_onlineReward_Element);
  onlineRewardSchedule->Serialize(online);
  pugi::xml_node daily = user.append_child(Str_DailyMission_Element);
  dailyMissionSchedule->Serialize(daily);

  pugi::xml_node items = user.append_child("inventory");
  for (const auto& [id, count] : inventory) {
    pugi::xml_node item = items.append_child("item");
    item.append_attribute("item").set_value(ItemIDValue(id));
    item.append_attribute("count").set_value(count);
  }
  pugi::xml_node records = user.append_child("sessions");
  for (const auto& [levelNumber, record] : sessions) {
    pugi::xml_node session = records.append_child("session");
    session.append_attribute("level").set_value(levelNumber);
    record.Serialize(session);
  }
  return user;
}

std::string CurrentUser::SerializeToText() const {
  // Straight into a string: every item write prints the whole profile.
  struct StringWriter final : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  };
  pugi::xml_document doc;
  const pugi::xml_node user = Serialize(doc);
  StringWriter writer;
  // A rough size to save regrowth while printing: 10 sessions and 5 items reserve 256 + 80 x 15 =
  // 1456 bytes. Longer text still fits, as the string grows.
  writer.text.reserve(256 + 80 * (sessions.size() + inventory.size()));
  user.print(writer, "", pugi::format_raw);
  // The text is a member of a local, which a plain return would copy, so the move is spelled out.
  return std::move(writer.text);
}

std::unique_ptr<CurrentUser> CurrentUser::Deserialize(const pugi::xml_node& element) {
  std::string whyNot;
  // The reason for a failure is dropped here; callers that need it use TryDeserialize.
  if (auto user = TryDeserialize(element, true, whyNot)) return user;
  return std::make_unique<CurrentUser>();
}

std::unique_ptr<CurrentUser> CurrentUser::TryDeserialize(const pugi::xml_node& element, bool registerSchedules,
                                                         std::string& whyNot) {
  auto fail = [&](std::string reason) -> std::unique_ptr<CurrentUser> {
    whyNot = std::move(reason);
    return nullptr;
  };
  if (!element) return fail("there is no user element");
  // Starts from the constructor's defaults, so an absent optional attribute keeps them: without
  // "id" or "device" the profile carries this device's identifier.
  auto user = std::make_unique<CurrentUser>();

  if (const pugi::xml_attribute a = element.attribute("lastSave")) {
    const auto ticks = DecimalText::ParseInt64(a.value());
    // Text that is not a number and ticks that give no date both end as nullopt, so one test below
    // rejects either.
    const auto when = ticks ? DateTime::FromTicks(*ticks) : std::nullopt;
    if (!when) return fail("\"lastSave\" is not a date-time in ticks");
    user->lastSave = *when;
  }
  if (const pugi::xml_attribute a = element.attribute("name")) user->name = a.value();
  if (const pugi::xml_attribute a = element.attribute("facebookID")) user->facebookID = a.value();
  if (element.attribute("outfit")) {
    const auto value = IntAttribute(element, "outfit");
    if (!value) return fail("\"outfit\" is not a decimal item id");
    user->outfit = static_cast<ItemID>(*value);
  }
  if (element.attribute("weapon")) {
    const auto value = IntAttribute(element, "weapon");
    if (!value) return fail("\"weapon\" is not a decimal item id");
    user->weapon = static_cast<ItemID>(*value);
  }
  if (const pugi::xml_attribute a = element.attribute("id")) user->userID = a.value();
  if (const pugi::xml_attribute a = element.attribute("device")) user->hardwareID = a.value();

  const pugi::xml_node items = element.child("inventory");
  if (!items) return fail("the \"inventory\" element is missing");
  for (const pugi::xml_node& item : items.children()) {
    // Skips comments and stray text between entries. Element names are not checked, so any child
    // element is read as an entry.
    if (item.type() != pugi::node_element) continue;
    const auto id = IntAttribute(item, "item");
    const auto count = IntAttribute(item, "count");
    if (!id || !count) return fail("an inventory entry lacks a decimal \"item\" or \"count\"");
    // If an id appears twice, the later entry wins.
    user->inventory[static_cast<ItemID>(*id)] = *count;
  }

  const pugi::xml_node records = element.child("sessions");
  if (!records) return fail("the \"sessions\" element is missing");
  for (const pugi::xml_node& session : records.children()) {
    if (session.type() != pugi::node_element) continue;
    const auto levelNumber = IntAttribute(session, "level");
    const auto record = LevelStatistic::Deserialize(session);
    if (!levelNumber || !record) return fail("a session lacks a decimal \"level\" or checkpoint attribute");
    user->sessions[*levelNumber] = *record;
  }

  // The fresh profile's countdowns are new already; they only read their stored expiry.
  if (!user->onlineRewardSchedule->Deserialize(element.child(Str_onlineReward_Element)))
    return fail(std::string("the \"") + Str_onlineReward_Element + "\" element is missing or malformed");
  if (!user->dailyMissionSchedule->Deserialize(element.child(Str_DailyMission_Element)))
    return fail(std::string("the \"") + Str_DailyMission_Element + "\" element is missing or malformed");
  // Done last, once every part has been read, so a profile that fails above never reaches the
  // clock.
  if (registerSchedules) user->RegisterSchedules();
  return user;
}

}  // namespace game
