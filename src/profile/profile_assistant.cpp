/*
 * Makes the player's profile live at start-up and offers operations that reset it or move it to a
 * given level. Awake claims the single live slot, fills the starting inventory, starts the clock
 * and only then reads the stored profile; a second instance stops before any of this. Reading and
 * writing the profile is left to UserUtils, while the rated flag goes straight to the device
 * store.
 */
#include "profile/profile_assistant.hpp"

#include <limits>
#include <map>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/platform/json_reader.hpp"
#include "profile/current_user.hpp"
#include "profile/true_time.hpp"
#include "profile/user_utils.hpp"

namespace game {

namespace {

engine::Ref<ProfileAssistant>& Live() {
  static engine::Ref<ProfileAssistant> live;
  return live;
}

// An item written by its name ("GEM") or its number (301).
std::optional<ItemID> ReadItem(const engine::JsonValue& type) {
  if (type.IsString())
    return type.AsNamed<ItemID>("an item name (COIN, GEM, WEAPON_SINGLE_STEEL_BOW...)", ItemIDFromName);
  // The full 32-bit range is accepted here, so a number that fits but belongs to no item gets its
  // own fault quoting the value.
  const std::optional<std::int32_t> value =
      type.AsInt(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  if (!value) return std::nullopt;
  const std::optional<ItemID> id = ItemIDFromValue(*value);
  if (!id) type.Fault(std::to_string(*value) + " is not an item value");
  return id;
}

}  // namespace

ProfileAssistant::ProfileAssistant() : fromContent_(true) {}

ProfileAssistant::ProfileAssistant(std::vector<InitialItem> inventory) : firstStartInventory(std::move(inventory)) {}

ProfileAssistant* ProfileAssistant::main() { return Live().Get(); }

ProfileAssistant* ProfileAssistant::Ensure() {
  if (ProfileAssistant* live = main()) return live;
  engine::GameObject* holder = engine::GameObject::Create("ProfileAssistant");
  return holder->AddComponent<ProfileAssistant>();
}

std::optional<std::vector<InitialItem>> ProfileAssistant::LoadFirstStartInventory(std::vector<std::string>& faults) {
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> doc = reader.Load(engine::ContentDirectory::Resolve(kContentFile));
  return doc ? ParseFirstStartInventory(*doc) : std::nullopt;
}

std::optional<std::vector<InitialItem>> ProfileAssistant::ParseFirstStartInventory(const engine::JsonValue& doc) {
  // The reader may already hold faults from earlier work, so only those added after this point
  // count against the list.
  const std::size_t before = doc.faultCount();
  doc.OnlyKnown({"firstStartInventory"});
  std::vector<InitialItem> items;
  std::map<ItemID, std::string> seen;
  const std::optional<engine::JsonValue> list = doc.Array("firstStartInventory");
  for (const engine::JsonValue& entry : list ? list->Elements() : std::vector<engine::JsonValue>{}) {
    if (!entry.ExpectObject()) continue;
    entry.OnlyKnown({"type", "initialCount"});
    const std::optional<engine::JsonValue> type = entry.Field("type");
    const std::optional<ItemID> id = type ? ReadItem(*type) : std::nullopt;
    const std::optional<std::int32_t> count = entry.Int("initialCount", 0, std::numeric_limits<std::int32_t>::max());
    // A bad entry is skipped instead of ending the loop, so one run can report faults in several
    // entries.
    if (!id || !count) continue;
    // emplace keeps the earlier entry when the item is already known. With GEM at entries 0 and 2,
    // the fault is recorded on entry 2 and quotes the path of entry 0.
    if (const auto [at, fresh] = seen.emplace(*id, entry.path()); !fresh) {
      entry.FaultAt("type", std::string(ItemIDName(*id)) + " is listed already at " + at->second);
      continue;
    }
    items.push_back({*id, *count});
  }
  // One new fault discards the correctly read entries too, so a partial inventory is never
  // returned.
  if (doc.faultCount() != before) return std::nullopt;
  return items;
}

void ProfileAssistant::Awake() {
  if (ProfileAssistant* other = main(); other != nullptr && other != this) {
    spdlog::warn("ProfileAssistant: one already runs on \"{}\"; the one on \"{}\" stays idle",
                 other->gameObject().name(), gameObject().name());
    return;
  }
  // Set before the profile is read, because item reads find their starting counts through main().
  Live() = this;
  engine::GameObject::DontDestroyOnLoad(&gameObject());
  if (fromContent_) {
    std::vector<std::string> faults;
    if (auto items = LoadFirstStartInventory(faults)) {
      firstStartInventory = std::move(*items);
    } else {
      for (const std::string& fault : faults) spdlog::error("{} (the starting inventory is empty)", fault);
    }
  }
  TrueTime::Ensure();
  CurrentUser::SetMain(UserUtils::ReadProfileFromDevice());
  CurrentUser::main()->SettleOwed();
}

void ProfileAssistant::OnDestroy() {
  // An idle second instance must not empty the slot of the running one when it is destroyed.
  if (Live() == this) Live() = nullptr;
}

void ProfileAssistant::ClearData() {
  UserUtils::RemoveProfileFromDevice();
  CurrentUser::SetMain(std::make_unique<CurrentUser>());
}

void ProfileAssistant::WipeEverything() {
  ClearData();
  engine::DeviceStore::Get().DeleteAll();
  engine::DeviceStore::Save();
  // Comes last, since DeleteAll would also remove a profile saved before it.
  if (CurrentUser* user = CurrentUser::main()) user->Save();
}

bool ProfileAssistant::IsRatedGame() const { return engine::DeviceStore::Get().GetInt(kIsRatedGameKey, 0) == 1; }

void ProfileAssistant::SetIsRatedGame(bool rated) {
  engine::DeviceStore::Get().SetInt(kIsRatedGameKey, rated ? 1 : 0);
  engine::DeviceStore::Save();
}

void ProfileAssistant::UnlockToLevel(std::int32_t level) {
  CurrentUser* user = CurrentUser::main();
  if (user == nullptr) {
    spdlog::debug("ProfileAssistant: no live profile to unlock levels in");
    return;
  }
  // Records at or above the target must go too, because level() follows the highest complete one.
  // For level 4 the loop writes records 1, 2 and 3, so level() gives 3 + 1 = 4; for 1 or less it
  // writes none and level() gives 1.
  user->sessions.clear();
  for (std::int32_t n = 1; n < level; ++n) {
    LevelStatistic record;
    record.current_checkpoint = 1;
    record.total_checkpoint = 1;
    record.failedCount = 0;
    user->sessions[n] = record;
  }
  UserUtils::WriteProfileOnDevice(*user);
}

}  // namespace game
