/*
 * Builds and runs a prize screen with three closed cells whose rewards are settled before the
 * first is opened. Make lays out the card; each OnEnable then draws new rewards, puts the last of
 * them on the plate and hooks up the cells. A chosen cell comes back through OnSelectedCellView,
 * which hands out rewards[selectedCount] and moves the count on. The count is both the progress
 * and the index into rewards, so the two are reset together.
 */
#include "ui/popup_end_game_best_prize_shop.hpp"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "config/config_data_manager.hpp"
#include "config/gun_data_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/end_game_best_prize_shop_cell_view.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_end_game_weapon_shop.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr engine::Vector2 kPrizeCardSize{1000.0f, 1100.0f};
constexpr engine::Vector2 kPrizeCellSize{300.0f, 480.0f};
// With the 150-wide icon centred here, its right edge is at -75, clear of the count label, which
// starts at 90 - 150 = -60.
constexpr float kPrizeIconX = -150.0f;

}  // namespace

PopupEndGameBestPrizeShop* PopupEndGameBestPrizeShop::Make(engine::Transform& parent) {
  auto* screen = MakeScreen<PopupEndGameBestPrizeShop>(parent, "PopupEndGameBestPrizeShop", "Best Prize", kPrizeCardSize);
  engine::Transform& card = screen->card->transform();
  // The best prize on a glowing plate under the title.
  engine::RectTransform* plate = PopupKit::MakeRect(card, "BestPrize", {560, 190}, {0, 300});
  auto* glow = plate->gameObject().AddComponent<engine::Image>();
  glow->SetColor(engine::Color::FromHex(0x3A2F12));
  glow->SetGradientTop(engine::Color::FromHex(0x6B5320));
  glow->SetCornerRadius(40);
  glow->SetOutline(PopupKit::kGold, 5);
  // The coin and the empty label are placeholders; OnEnable sets the real prize.
  screen->imgBestPrizeRewardIcon = PopupKit::MakeIcon(plate->transform(), "ImgBestPrize", ItemID::COIN, {150, 150}, {kPrizeIconX, 0});
  screen->txtBestPrizeRewardCount =
      PopupKit::MakeLabel(plate->transform(), "TxtBestPrize", "", {300, 110}, {90, 0}, 70, PopupKit::kGold);
  PopupKit::MakeLabel(card, "TxtHint", "Open all three for the best prize!", {900, 60}, {0, 170}, 42,
                      PopupKit::kMuted, engine::FontStyle::Regular);
  // The centres fall at -320, 0 and 320, so cells 300 wide stand 20 apart.
  for (int i = 0; i < 3; ++i)
    screen->cellViews.emplace_back(
        EndGameBestPrizeShopCellView::Build(card, kPrizeCellSize, {-320.0f + 320.0f * static_cast<float>(i), -110.0f}));
  return screen;
}

std::vector<PopupEndGameBestPrizeShop::RewardData> PopupEndGameBestPrizeShop::MakeRewards(const GunData* gun,
                                                                                          std::int32_t minCoin,
                                                                                          std::int32_t maxCoin) {
  std::vector<RewardData> list;
  if (gun != nullptr) {
    list.push_back({ItemID::COIN, PopupEndGameWeaponShop::RandomCoins(minCoin, maxCoin)});
    list.push_back({ItemID::COIN, PopupEndGameWeaponShop::RandomCoins(minCoin, maxCoin)});
    list.push_back({gun->id, 1});
    return list;
  }
  // The top amount is drawn first and then serves as the exclusive upper bound of the other two,
  // so neither can exceed it. With 50 and 200, a top of 150 leaves 50 or 100 for the others; a top
  // of 50 leaves an empty range, and RandomCoins then returns 50.
  const std::int32_t top = PopupEndGameWeaponShop::RandomCoins(minCoin, maxCoin);
  list.push_back({ItemID::COIN, top});
  list.push_back({ItemID::COIN, PopupEndGameWeaponShop::RandomCoins(minCoin, top)});
  list.push_back({ItemID::COIN, PopupEndGameWeaponShop::RandomCoins(minCoin, top)});
  std::stable_sort(list.begin(), list.end(),
                   [](const RewardData& a, const RewardData& b) { return a.itemCount < b.itemCount; });
  return list;
}

void PopupEndGameBestPrizeShop::OnEnable() {
  EndGameShopScreen::OnEnable();
  selectedCount = 0;
  const GunDataManager& guns = ConfigDataManager::Instance()->WeaponDataManager();
  gunData = guns.GetRandomNotOwnedWeapon(guns.freeGroupIDs, {}, WeaponGroup::WeaponGroupID::Simple);
  rewards = MakeRewards(gunData, minCoin, maxCoin);
  // Reading indexes 0 to 2 relies on MakeRewards returning exactly three entries on both of its
  // paths.
  spdlog::info("shop PopupEndGameBestPrizeShop deals: {} x{}, {} x{}, {} x{}", ItemIDName(rewards[0].itemID),
               rewards[0].itemCount, ItemIDName(rewards[1].itemID), rewards[1].itemCount, ItemIDName(rewards[2].itemID),
               rewards[2].itemCount);
  const RewardData& best = rewards[2];
  const bool counted = IsCurrency(best.itemID);
  if (ItemIcon* icon = imgBestPrizeRewardIcon.Get()) {
    icon->SetItem(best.itemID);
    // A weapon stands alone in the middle of the plate; coins sit beside their count.
    if (auto* rect = icon->gameObject().GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition({counted ? kPrizeIconX : 0.0f, 0.0f});
  }
  if (engine::Label* count = txtBestPrizeRewardCount.Get()) {
    count->gameObject().SetActive(counted);
    // The text is set for a weapon too, but its "+1" stays hidden because the label was just
    // switched off.
    count->SetText("+" + std::to_string(best.itemCount));
  }
  // The callbacks hold a Ref instead of a bare pointer and look the screen up when they run, so a
  // choice reported after it is gone does nothing.
  engine::Ref<PopupEndGameBestPrizeShop> self(this);
  for (const engine::Ref<EndGameBestPrizeShopCellView>& ref : cellViews) {
    if (EndGameBestPrizeShopCellView* cell = ref.Get())
      cell->OnSelected = [self](EndGameBestPrizeShopCellView& chosen) {
        if (PopupEndGameBestPrizeShop* screen = self.Get()) screen->OnSelectedCellView(chosen);
      };
  }
}

void PopupEndGameBestPrizeShop::OnSelectedCellView(EndGameBestPrizeShopCellView& cell) {
  // Once every reward is dealt, a further choice is ignored; without this the index below would
  // run past the end.
  if (selectedCount >= static_cast<std::int32_t>(rewards.size())) return;
  const RewardData& reward = rewards[static_cast<std::size_t>(selectedCount)];
  cell.SetData(reward.itemID, reward.itemCount);
  cell.OnOpenReward();
  ++selectedCount;
  if (selectedCount > 2) ShowDone();
}

}  // namespace game
