#pragma once

#include <memory>
#include <string>

#include "config/daily_gift_data_manager.hpp"
#include "config/feature_unlock_config.hpp"
#include "config/game_config.hpp"
#include "config/gun_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "config/sprite_manager.hpp"
#include "core/singleton.hpp"

namespace game {

// The one access point to the configuration assets. Each accessor loads its asset from
// content/ConfigData/<name>.json the first time it is asked and keeps it for the rest of the run.
// A file that cannot be read or holds faults is logged line by line ("file: field: what"); the
// accessor then serves what could be read (the defaults for a missing file), never nothing.
class ConfigDataManager : public Singleton<ConfigDataManager> {
 public:
  // Asset paths, relative to the content folder and without ".json".
  static constexpr const char* kFeatureUnlockConfigPath = "ConfigData/FeatureUnlockConfig";
  static constexpr const char* kWeaponConfigPath = "ConfigData/WeaponConfig";
  static constexpr const char* kOutfitConfigPath = "ConfigData/OutfitConfig";
  static constexpr const char* kSpriteManagerPath = "ConfigData/SpriteManager";
  static constexpr const char* kGameConfigPath = "ConfigData/GameConfig";
  static constexpr const char* kDailyGiftDataManagerPath = "ConfigData/DailyGiftDataManager";

  // The feature unlock table.
  const game::FeatureUnlockConfig& FeatureUnlockConfig();
  // The weapon catalogue.
  const GunDataManager& WeaponDataManager();
  // The outfit catalogue.
  const game::OutfitDataManager& OutfitDataManager();
  // The item icon table.
  const game::SpriteManager& SpriteManager();
  // The global tuning.
  const game::GameConfig& GameConfig();
  // The daily gift calendar.
  const game::DailyGiftDataManager& DailyGiftDataManager();

  // Files read from the content folder so far by this instance (each asset counts once).
  int loadCount() const { return loadCount_; }

 private:
  template <class Asset>
  const Asset& Load(std::unique_ptr<Asset>& slot, const char* path);

  std::unique_ptr<game::FeatureUnlockConfig> featureUnlockConfig_;
  std::unique_ptr<GunDataManager> weaponDataManager_;
  std::unique_ptr<game::OutfitDataManager> outfitDataManager_;
  std::unique_ptr<game::SpriteManager> spriteManager_;
  std::unique_ptr<game::GameConfig> gameConfig_;
  std::unique_ptr<game::DailyGiftDataManager> dailyGiftDataManager_;
  int loadCount_ = 0;
};

}  // namespace game
