#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/json_value.hpp"

namespace game {

// The game's global tuning ("ConfigData/GameConfig"). The defaults are those of a new asset;
// the shipped file sets the values actually played.
class GameConfig {
 public:
  // Period, in levels, of the end-of-level weapon shop; 0 or -1 never offers it.
  std::int32_t ShowShopEndGameLevels = 10;
  // Outfit progress points (percent of one outfit) per won normal level.
  std::int32_t OutfitProgressPerLevel = 10;
  // Outfit progress points per won boss level.
  std::int32_t OutfitProgressPerBossLevel = 20;
  // Revives offered per level attempt.
  std::int32_t RebornCountPerLevel = 1;
  // The game's page in the app store, where the rating and update popups send the player; empty
  // sends nowhere.
  std::string StorePageUrl;

  // True when a win at profile level `level` offers the end-of-level shop: never on a boss map nor
  // below level 6, otherwise when level mod ShowShopEndGameLevels (truncating) is 1.
  bool IsShowEndGameShop(std::int32_t level, bool isBossMap) const;
  // Outfit progress points a won level adds.
  std::int32_t OutfitProgressFor(bool isBossMap) const;
  // Hands StorePageUrl to the desktop (logged only where nothing opens addresses); an empty one is
  // logged and opens nothing.
  void OpenStorePage() const;

  // The asset written in `json`; fields with faults keep their defaults.
  static GameConfig FromJson(const engine::JsonValue& json);
};

}  // namespace game
