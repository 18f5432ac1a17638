#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "config/outfit_data.hpp"
#include "config/outfit_group.hpp"
#include "engine/platform/json_value.hpp"
#include "profile/item_id.hpp"

namespace game {

class GameConfig;

// The outfit catalogue ("ConfigData/OutfitConfig") and the unlock progress that wins add to.
// Queries work like the weapon catalogue's, on outfits; the worn outfit is the profile's `outfit`.
class OutfitDataManager {
 public:
  using OutfitGroupID = OutfitGroup::OutfitGroupID;

  // Device store key of the unlock progress.
  static constexpr const char* kNewOutfitProgressKey = "NewOutfitProgress";
  // Progress points that earn one outfit.
  static constexpr std::int32_t kProgressPerOutfit = 100;

  std::vector<OutfitGroupID> levelRewardIDs;  // the progress reward comes from these
  std::vector<OutfitGroupID> spinGemIDs;      // the gem spin is filled from these
  std::vector<OutfitGroup> outfitGroups;      // group i has groupID i

  // The first outfit with `itemID`; null when none.
  const OutfitData* Find(ItemID itemID) const;
  // The group holding `item`; Classic when no group does.
  OutfitGroupID GetOutfitType(ItemID item) const;
  // Owned outfits of group `type`, in group order; empty when none.
  std::vector<const OutfitData*> GetOwnedOutfits(OutfitGroupID type) const;
  // Outfits not owned of each listed group, groups in the given order; nullopt (logged) when none.
  std::optional<std::vector<const OutfitData*>> GetNotOwnedOutfits(std::span<const OutfitGroupID> groups) const;
  // An unowned outfit of `groups` not in `ignoreOutfits`: the first of `preferGroup` in list order
  // if any, else a random one; null when nothing is left.
  const OutfitData* GetRandomNotOwnedOutfits(std::span<const OutfitGroupID> groups,
                                             std::span<const OutfitData* const> ignoreOutfits,
                                             OutfitGroupID preferGroup) const;

  // Unlock progress in percent of one outfit, from the device store (0 when absent).
  static std::int32_t NewOutfitProgress();
  // Stores the unlock progress.
  static void SetNewOutfitProgress(std::int32_t value);
  // Adds a won level's points (boss or normal, from `config`) and returns the progress before, which
  // the win popup animates from. Points are added even when no outfit is left to earn.
  static std::int32_t AddLevelProgress(bool isBossMap, const GameConfig& config);
  // The outfit the progress bar leads to: the first unowned Classic outfit of the level-reward
  // groups, else a random unowned one of them; null when none is left (the bar is then hidden).
  const OutfitData* NextRewardOutfit() const;
  // When the progress is 100 or more and an outfit is left: takes 100 (the rest carries over) and
  // returns the outfit to offer. Otherwise null and the progress is unchanged. One per win.
  const OutfitData* TakeProgressReward() const;

  // True when the live profile owns `outfit`.
  static bool IsOwned(const OutfitData& outfit);
  // Sets the profile's outfit to `outfit` and saves.
  static void Equip(const OutfitData& outfit);
  // Adds 1 to the profile's count of `outfit` and equips it, in one profile write.
  static void Grant(const OutfitData& outfit);

  // The catalogue written in `json`, with its shape checked; faulty outfits are left out.
  static OutfitDataManager FromJson(const engine::JsonValue& json);
};

}  // namespace game
