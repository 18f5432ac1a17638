/*
 * Serves the configuration assets through accessors that each pair one slot with one path and
 * leave the work to Load. Load fills an empty slot from its JSON file and afterwards hands out the
 * stored object.
 */
#include "config/config_data_manager.hpp"

#include <vector>

#include <spdlog/spdlog.h>

#include "engine/platform/content_directory.hpp"
#include "engine/platform/json_reader.hpp"

namespace game {

// Can be defined here, outside the header, because it is private and the accessors below are its
// callers.
template <class Asset>
const Asset& ConfigDataManager::Load(std::unique_ptr<Asset>& slot, const char* path) {
  // A failed read fills the slot with defaults too, so it is neither retried nor counted again.
  if (slot) return *slot;
  ++loadCount_;
  std::vector<std::string> faults;
  engine::JsonReader reader(faults);
  const std::optional<engine::JsonValue> json =
      reader.Load(engine::ContentDirectory::Resolve(std::string(path) + ".json"));
  // A missing or broken file leaves the defaults: the start-up content check refuses such
  // content, and this keeps tools and tests going.
  slot = std::make_unique<Asset>(json ? Asset::FromJson(*json) : Asset{});
  // Logged after FromJson has run, so faults met while reading fields are included.
  for (const std::string& fault : faults) spdlog::error("{}", fault);
  return *slot;
}

const FeatureUnlockConfig& ConfigDataManager::FeatureUnlockConfig() {
  return Load(featureUnlockConfig_, kFeatureUnlockConfigPath);
}

const GunDataManager& ConfigDataManager::WeaponDataManager() { return Load(weaponDataManager_, kWeaponConfigPath); }

const OutfitDataManager& ConfigDataManager::OutfitDataManager() { return Load(outfitDataManager_, kOutfitConfigPath); }

const SpriteManager& ConfigDataManager::SpriteManager() { return Load(spriteManager_, kSpriteManagerPath); }

const GameConfig& ConfigDataManager::GameConfig() { return Load(gameConfig_, kGameConfigPath); }

const DailyGiftDataManager& ConfigDataManager::DailyGiftDataManager() {
  return Load(dailyGiftDataManager_, kDailyGiftDataManagerPath);
}

}  // namespace game
