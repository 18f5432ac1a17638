#include "profile/profile_assistant.hpp"

#include <limits>
#include <map>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/platform/content_directory.hpp"
#include "engine/platform/device_store.hpp"
#include "profile/current_user.hpp"
#include "profile/true_time.hpp"
#include "profile/user_utils.hpp"

namespace game {

namespace {

engine::Ref<ProfileAssistant>& Live() {
  static engine::Ref<ProfileAssistant> live;
  return live;
}

std::string Quoted(const nlohmann::json& value) { return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

ProfileAssistant::ProfileAssistant() : fromContent_(true) {}

ProfileAssistant::ProfileAssistant(std::vector<InitialItem> inventory) : firstStartInventory(std::move(inventory)) {}

ProfileAssistant* ProfileAssistant::main() { return Live().Get(); }

ProfileAssistant* ProfileAssistant::Ensure() {
  if (ProfileAssistant* live = main()) return live;
  engine::GameObject* holder = engine::GameObject::Create("ProfileAssistant");
  return holder->AddComponent<ProfileAssistant>();
}

std::optional<std::vector<InitialItem>> ProfileAssistant::LoadFirstStartInventory(std::string& error) {
  const auto doc = engine::ContentDirectory::ReadJson(kContentFile, error);
  if (!doc) return std::nullopt;
  return ParseFirstStartInventory(*doc, engine::ContentDirectory::Resolve(kContentFile).string(), error);
}

std::optional<std::vector<InitialItem>> ProfileAssistant::ParseFirstStartInventory(const nlohmann::json& doc,
                                                                                   const std::string& file,
                                                                                   std::string& error) {
  auto fail = [&](const std::string& field, const std::string& what) -> std::optional<std::vector<InitialItem>> {
    error = file + ": " + field + ": " + what;
    return std::nullopt;
  };
  if (!doc.is_object()) return fail("(top level)", "is not an object");
  const auto list = doc.find("firstStartInventory");
  if (list == doc.end()) return fail("firstStartInventory", "is missing");
  if (!list->is_array()) return fail("firstStartInventory", "is not an array");

  std::vector<InitialItem> items;
  std::map<ItemID, std::size_t> seen;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    const std::string where = "firstStartInventory[" + std::to_string(i) + "]";
    if (!entry.is_object()) return fail(where, "is not an object");
    for (const auto& [key, value] : entry.items()) {
      if (key != "type" && key != "initialCount") return fail(where + "." + key, "is not a field of an entry (type, initialCount)");
    }
    const auto type = entry.find("type");
    if (type == entry.end()) return fail(where + ".type", "is missing");
    std::optional<ItemID> id;
    if (type->is_string()) {
      id = ItemIDFromName(type->get_ref<const std::string&>());
      if (!id) return fail(where + ".type", Quoted(*type) + " is not an item name (COIN, GEM, WEAPON_SINGLE_STEEL_BOW...)");
    } else if (type->is_number_integer()) {
      const auto value = type->get<std::int64_t>();
      if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        id = ItemIDFromValue(static_cast<std::int32_t>(value));
      if (!id) return fail(where + ".type", Quoted(*type) + " is not an item value");
    } else {
      return fail(where + ".type", "is not an item name");
    }
    const auto count = entry.find("initialCount");
    if (count == entry.end()) return fail(where + ".initialCount", "is missing");
    if (!count->is_number_integer()) return fail(where + ".initialCount", Quoted(*count) + " is not an integer");
    const bool tooBig = count->is_number_unsigned() ? count->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                                                   : count->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max();
    if (tooBig) return fail(where + ".initialCount", Quoted(*count) + " is above 2147483647");
    if (!count->is_number_unsigned() && count->get<std::int64_t>() < 0)
      return fail(where + ".initialCount", Quoted(*count) + " is negative");
    if (const auto before = seen.find(*id); before != seen.end())
      return fail(where + ".type", std::string(ItemIDName(*id)) + " is listed already at [" +
                                       std::to_string(before->second) + "]");
    seen.emplace(*id, i);
    items.push_back({*id, static_cast<std::int32_t>(count->get<std::int64_t>())});
  }
  return items;
}

void ProfileAssistant::Awake() {
  if (ProfileAssistant* other = main(); other != nullptr && other != this) {
    spdlog::warn("ProfileAssistant: one already runs on \"{}\"; the one on \"{}\" stays idle",
                 other->gameObject().name(), gameObject().name());
    return;
  }
  Live() = this;
  engine::GameObject::DontDestroyOnLoad(&gameObject());
  if (fromContent_) {
    std::string error;
    if (auto items = LoadFirstStartInventory(error)) {
      firstStartInventory = std::move(*items);
    } else {
      spdlog::error("{} (the starting inventory is empty)", error);
    }
  }
  TrueTime::Ensure();
  CurrentUser::SetMain(UserUtils::ReadProfileFromDevice());
}

void ProfileAssistant::OnDestroy() {
  if (Live() == this) Live() = nullptr;
}

void ProfileAssistant::ClearData() {
  UserUtils::RemoveProfileFromDevice();
  CurrentUser::SetMain(std::make_unique<CurrentUser>());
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
