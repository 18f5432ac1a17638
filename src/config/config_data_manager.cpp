#include "config/config_data_manager.hpp"

#include <vector>

#include <spdlog/spdlog.h>

#include "config/content_reader.hpp"
#include "engine/platform/content_directory.hpp"

namespace game {

template <class Asset>
const Asset& ConfigDataManager::Load(std::unique_ptr<Asset>& slot, const char* path) {
  if (slot) return *slot;
  ++loadCount_;
  const std::string relative = std::string(path) + ".json";
  std::string error;
  std::optional<nlohmann::json> json = engine::ContentDirectory::ReadJson(relative, error);
  if (!json) {
    // The start-up content check refuses such content; this keeps tools and tests going.
    spdlog::error("{}", error);
    slot = std::make_unique<Asset>();
    return *slot;
  }
  std::vector<std::string> faults;
  ContentReader reader(engine::ContentDirectory::Resolve(relative).string(), faults);
  slot = std::make_unique<Asset>(Asset::FromJson(*json, reader));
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
