#include "config/game_config.hpp"

#include <limits>

#include <spdlog/spdlog.h>

#include "engine/platform/url_opener.hpp"

namespace game {

bool GameConfig::IsShowEndGameShop(std::int32_t level, bool isBossMap) const {
  if (isBossMap || level < 6) return false;
  if (ShowShopEndGameLevels == 0) return false;
  // C++ % truncates like the rule asks, so a period of -1 gives 0 and never offers the shop.
  return level % ShowShopEndGameLevels == 1;
}

std::int32_t GameConfig::OutfitProgressFor(bool isBossMap) const {
  return isBossMap ? OutfitProgressPerBossLevel : OutfitProgressPerLevel;
}

GameConfig GameConfig::FromJson(const engine::JsonValue& json) {
  GameConfig config;
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  json.OnlyKnown(
      {"ShowShopEndGameLevels", "OutfitProgressPerLevel", "OutfitProgressPerBossLevel", "RebornCountPerLevel",
                  "StorePageUrl"});
  if (auto v = json.Int("ShowShopEndGameLevels", -1, kMax)) config.ShowShopEndGameLevels = *v;
  // Progress is counted in percent of one outfit, so a single win can never be worth more than 100.
  if (auto v = json.Int("OutfitProgressPerLevel", 0, 100)) config.OutfitProgressPerLevel = *v;
  if (auto v = json.Int("OutfitProgressPerBossLevel", 0, 100)) config.OutfitProgressPerBossLevel = *v;
  if (auto v = json.Int("RebornCountPerLevel", 0, kMax)) config.RebornCountPerLevel = *v;
  // A build without a store page leaves the key out; the popups that need it then open nothing.
  if (json.Has("StorePageUrl"))
    if (auto v = json.Text("StorePageUrl")) config.StorePageUrl = *v;
  return config;
}

void GameConfig::OpenStorePage() const {
  if (StorePageUrl.empty()) {
    spdlog::warn("no store page is configured; nothing opens");
    return;
  }
  engine::UrlOpener::Open(StorePageUrl);
}

}  // namespace game
