/*
 * Answers which outfits exist, are owned or can still be earned, and keeps the points that lead to
 * the next one. The queries hand the loaded groups to the ItemCatalogue template, which takes
 * ownership and the worn outfit from the live profile, while the points sit in the device store.
 * AddLevelProgress raises that stored value and TakeProgressReward spends from it; granting the
 * outfit it returns is a separate call.
 */
#include "config/outfit_data_manager.hpp"

#include "config/enum_names.hpp"
#include "config/game_config.hpp"
#include "config/item_catalogue.hpp"
#include "engine/platform/device_store.hpp"

namespace game {

namespace {

using OutfitGroupID = OutfitGroup::OutfitGroupID;
using Catalogue = ItemCatalogue<OutfitGroup, OutfitData, &OutfitGroup::outfitDataCollection, &User::outfit>;

// Both name lookups go through this table, so a new group needs a row here and a larger count.
constexpr EnumNames<OutfitGroupID, 3> kGroupNames({{
    {OutfitGroupID::Classic, "Classic"},
    {OutfitGroupID::Ultimate, "Ultimate"},
    {OutfitGroupID::Base, "Base"},
}});

// Logged by NotOwned when the listed groups hold nothing unowned; a random pick emptied only by
// its ignore list returns null without this text.
constexpr const char* kNoneLeft = "Da co du het free outfit";

}  // namespace

std::string_view OutfitGroup::GroupName(OutfitGroupID id) { return kGroupNames.Name(id); }

std::optional<OutfitGroupID> OutfitGroup::GroupFromName(std::string_view name) { return kGroupNames.FromName(name); }

const OutfitData* OutfitDataManager::Find(ItemID itemID) const { return Catalogue::Find(outfitGroups, itemID); }

// Casts a position to an id, which is right only while group i has id i.
OutfitGroupID OutfitDataManager::GetOutfitType(ItemID item) const {
  const std::optional<std::size_t> index = Catalogue::GroupIndexOf(outfitGroups, item);
  return index ? static_cast<OutfitGroupID>(*index) : OutfitGroupID::Classic;
}

std::vector<const OutfitData*> OutfitDataManager::GetOwnedOutfits(OutfitGroupID type) const {
  return Catalogue::Owned(outfitGroups, type);
}

std::optional<std::vector<const OutfitData*>> OutfitDataManager::GetNotOwnedOutfits(
    std::span<const OutfitGroupID> groups) const {
  return Catalogue::NotOwned(outfitGroups, groups, kNoneLeft);
}

const OutfitData* OutfitDataManager::GetRandomNotOwnedOutfits(std::span<const OutfitGroupID> groups,
                                                              std::span<const OutfitData* const> ignoreOutfits,
                                                              OutfitGroupID preferGroup) const {
  return Catalogue::RandomNotOwned(outfitGroups, groups, ignoreOutfits, preferGroup, kNoneLeft);
}

std::int32_t OutfitDataManager::NewOutfitProgress() {
  return engine::DeviceStore::Get().GetInt(kNewOutfitProgressKey, 0);
}

void OutfitDataManager::SetNewOutfitProgress(std::int32_t value) {
  engine::DeviceStore::Get().SetInt(kNewOutfitProgressKey, value);
}

std::int32_t OutfitDataManager::AddLevelProgress(bool isBossMap, const GameConfig& config) {
  const std::int32_t before = NewOutfitProgress();
  SetNewOutfitProgress(before + config.OutfitProgressFor(isBossMap));
  return before;
}

const OutfitData* OutfitDataManager::NextRewardOutfit() const {
  // Once these groups hold no unowned Classic outfit the pick is random, so two calls can return
  // different outfits.
  return GetRandomNotOwnedOutfits(levelRewardIDs, {}, OutfitGroupID::Classic);
}

const OutfitData* OutfitDataManager::TakeProgressReward() const {
  const std::int32_t progress = NewOutfitProgress();
  if (progress < kProgressPerOutfit) return nullptr;
  const OutfitData* outfit = NextRewardOutfit();
  // With nothing left to earn the bar is not shown, so the points stay banked.
  if (outfit == nullptr) return nullptr;
  // Points are taken only once an outfit is known. With 130 stored, 30 remain; with 230, 130
  // remain and the next call can pay out again.
  SetNewOutfitProgress(progress - kProgressPerOutfit);
  return outfit;
}

bool OutfitDataManager::IsOwned(const OutfitData& outfit) { return Catalogue::Count(outfit.id) > 0; }

void OutfitDataManager::Equip(const OutfitData& outfit) { Catalogue::Equip(outfit); }

void OutfitDataManager::Grant(const OutfitData& outfit) { Catalogue::Grant(outfit); }

OutfitDataManager OutfitDataManager::FromJson(const engine::JsonValue& json) {
  OutfitDataManager catalogue;
  json.OnlyKnown({"levelRewardIDs", "spinGemIDs", "outfitGroups"});
  // Groups are read first because both id lists below are checked against them.
  catalogue.outfitGroups = Catalogue::ReadGroups(json, "outfitGroups", "outfitDataCollection", OutfitData::FromJson);
  catalogue.levelRewardIDs = Catalogue::ReadGroupList(json, "levelRewardIDs", catalogue.outfitGroups, "outfitGroups");
  catalogue.spinGemIDs = Catalogue::ReadGroupList(json, "spinGemIDs", catalogue.outfitGroups, "outfitGroups");
  return catalogue;
}

}  // namespace game
