#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/random.hpp"
#include "engine/platform/json_reader.hpp"
#include "engine/platform/json_value.hpp"
#include "profile/current_user.hpp"
#include "profile/item_id.hpp"

namespace game {

// The ownership queries and rules that the weapon and the outfit catalogues share. A catalogue is a
// list of groups, the group at position i having group id i; each group lists records by display
// order, and every record has an `id` item and the `groupID` of its group. Owning an item means a
// count above 0 in the live profile; `Equipped` is the profile field that holds the worn one.
template <class Group, class Record, auto Records, auto Equipped>
class ItemCatalogue {
 public:
  using GroupID = decltype(Group::groupID);

  // The first record with `id`, groups in order; null when none has it.
  static const Record* Find(const std::vector<Group>& groups, ItemID id) {
    for (const Group& group : groups)
      for (const Record& record : group.*Records)
        if (record.id == id) return &record;
    return nullptr;
  }

  // Position of the first group holding `id`; nullopt when none does.
  static std::optional<std::size_t> GroupIndexOf(const std::vector<Group>& groups, ItemID id) {
    for (std::size_t g = 0; g < groups.size(); ++g)
      for (const Record& record : groups[g].*Records)
        if (record.id == id) return g;
    return std::nullopt;
  }

  // The live profile's count of `id`; 0 without a live profile.
  static std::int32_t Count(ItemID id) {
    CurrentUser* user = CurrentUser::main();
    return user != nullptr ? user->GetItem(id) : 0;
  }

  // Owned records of the group at position `groupID`, in group order.
  static std::vector<const Record*> Owned(const std::vector<Group>& groups, GroupID groupID) {
    std::vector<const Record*> owned;
    const auto index = static_cast<std::size_t>(groupID);
    if (index >= groups.size()) return owned;
    for (const Record& record : groups[index].*Records)
      if (Count(record.id) > 0) owned.push_back(&record);
    return owned;
  }

  // Records not owned in the groups `ids` (by group id, in that order); nullopt, with `emptyLog`
  // in the debug log, when there is none.
  static std::optional<std::vector<const Record*>> NotOwned(const std::vector<Group>& groups,
                                                            std::span<const GroupID> ids, std::string_view emptyLog) {
    std::vector<const Record*> result;
    for (GroupID id : ids)
      for (const Group& group : groups) {
        if (group.groupID != id) continue;
        for (const Record& record : group.*Records)
          if (Count(record.id) <= 0) result.push_back(&record);
        break;
      }
    if (result.empty()) {
      spdlog::debug("{}", emptyLog);
      return std::nullopt;
    }
    return result;
  }

  // An unowned record of `ids` not in `ignore` (compared by item): the first of `prefer` when
  // there is one, else one drawn uniformly at random; null when nothing is left.
  static const Record* RandomNotOwned(const std::vector<Group>& groups, std::span<const GroupID> ids,
                                      std::span<const Record* const> ignore, GroupID prefer,
                                      std::string_view emptyLog) {
    std::optional<std::vector<const Record*>> left = NotOwned(groups, ids, emptyLog);
    if (!left) return nullptr;
    std::erase_if(*left, [&](const Record* r) {
      for (const Record* skip : ignore)
        if (skip != nullptr && skip->id == r->id) return true;
      return false;
    });
    if (left->empty()) return nullptr;
    for (const Record* r : *left)
      if (r->groupID == prefer) return r;
    return (*left)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left->size())))];
  }

  // Makes `record` the profile's worn item and saves; nothing without a live profile.
  static void Equip(const Record& record) {
    CurrentUser* user = CurrentUser::main();
    if (user == nullptr) return;
    user->*Equipped = record.id;
    user->Save();
  }

  // Adds one of `record` to the profile (owning it) and equips it, in one profile write.
  static void Grant(const Record& record) {
    CurrentUser* user = CurrentUser::main();
    if (user == nullptr) return;
    user->*Equipped = record.id;
    user->SetItem(record.id, user->GetItem(record.id) + 1);
  }

  // Reads the array `groupsKey` of `json`, each group an object {name, groupID, <recordsKey>},
  // with `readRecord(value)` reading one record. Checks what the queries rely on: group i has
  // id i, each record carries its group's id, and no item is listed twice. Faulty records are
  // left out; a group without a valid id is left out too.
  template <class ReadRecord>
  static std::vector<Group> ReadGroups(const engine::JsonValue& json, std::string_view groupsKey,
                                       std::string_view recordsKey, ReadRecord readRecord) {
    std::vector<Group> groups;
    const std::optional<engine::JsonValue> list = json.Array(groupsKey);
    if (!list) return groups;
    std::map<ItemID, std::string> seen;
    const std::vector<engine::JsonValue> entries = list->Elements();
    for (std::size_t g = 0; g < entries.size(); ++g) {
      const engine::JsonValue& entry = entries[g];
      if (!entry.ExpectObject()) continue;
      entry.OnlyKnown({"name", "groupID", recordsKey});
      Group group;
      if (auto v = entry.Text("name")) group.name = *v;
      const std::optional<GroupID> id = entry.Named<GroupID>("groupID", "a group", Group::GroupFromName);
      if (!id) continue;
      group.groupID = *id;
      if (static_cast<std::size_t>(*id) != g)
        entry.FaultAt("groupID", std::string(Group::GroupName(*id)) + " is at position " + std::to_string(g) +
                                     " but the group at position " + std::to_string(g) + " must be " +
                                     std::string(Group::GroupName(static_cast<GroupID>(g))));
      const std::optional<engine::JsonValue> records = entry.Array(recordsKey);
      for (const engine::JsonValue& value : records ? records->Elements() : std::vector<engine::JsonValue>{}) {
        std::optional<Record> record = readRecord(value);
        if (!record) continue;
        if (record->groupID != group.groupID)
          value.FaultAt("groupID", std::string(Group::GroupName(record->groupID)) + " differs from its group's " +
                                       std::string(Group::GroupName(group.groupID)));
        const auto [it, fresh] = seen.emplace(record->id, value.path());
        if (!fresh) {
          value.FaultAt("id", std::string(ItemIDName(record->id)) + " is listed twice (also at " + it->second + ")");
          continue;
        }
        (group.*Records).push_back(std::move(*record));
      }
      groups.push_back(std::move(group));
    }
    return groups;
  }

  // Reads the group id list `key` of `json`; faults for names that are no group or groups that
  // `groups` lacks.
  static std::vector<GroupID> ReadGroupList(const engine::JsonValue& json, std::string_view key,
                                            const std::vector<Group>& groups, std::string_view groupsKey) {
    std::vector<GroupID> list = json.NamedList<GroupID>(key, "a group", Group::GroupFromName);
    for (std::size_t i = 0; i < list.size(); ++i) {
      bool found = false;
      for (const Group& group : groups) found = found || group.groupID == list[i];
      if (!found)
        json.reader().Fault(engine::JsonValue::At(engine::JsonValue::Join(json.path(), key), i),
                            "group " + std::string(Group::GroupName(list[i])) + " is not in " + std::string(groupsKey));
    }
    return list;
  }
};

}  // namespace game
