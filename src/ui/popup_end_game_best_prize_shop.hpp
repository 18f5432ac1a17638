#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.hpp"
#include "profile/item_id.hpp"
#include "ui/end_game_shop_screen.hpp"

namespace game {

struct GunData;
class EndGameBestPrizeShopCellView;
class ItemIcon;

// Three chests, each opened by a video. The rewards are dealt by the order of openings, not by
// the chest chosen, so the best prize, shown at the top, always comes with the third opening:
// with a weapon left to win, coins, coins, then the weapon; without, three coin amounts from
// the smallest to the largest.
class PopupEndGameBestPrizeShop : public EndGameShopScreen {
 public:
  struct RewardData {
    ItemID itemID = ItemID::None;
    std::int32_t itemCount = 0;
  };

  std::vector<engine::Ref<EndGameBestPrizeShopCellView>> cellViews;
  engine::Ref<ItemIcon> imgBestPrizeRewardIcon;
  engine::Ref<engine::Label> txtBestPrizeRewardCount;
  std::int32_t selectedCount = 0;
  // The weapon to win this showing, or null.
  const GunData* gunData = nullptr;
  std::int32_t minCoin = 50;
  std::int32_t maxCoin = 200;
  // The rewards in the order they are handed out; the last is the best prize.
  std::vector<RewardData> rewards;

  // Builds the screen, inactive, under `parent`.
  static PopupEndGameBestPrizeShop* Make(engine::Transform& parent);
  // The three rewards for `gun` (null: none left), coin amounts drawn in [minCoin, maxCoin) and
  // rounded down to multiples of 50.
  static std::vector<RewardData> MakeRewards(const GunData* gun, std::int32_t minCoin, std::int32_t maxCoin);

  // Draws the rewards afresh and shows the best prize.
  void OnEnable() override;
  // A chest's video was watched: it gets the next reward in order and opens.
  void OnSelectedCellView(EndGameBestPrizeShopCellView& cell);
};

}  // namespace game
