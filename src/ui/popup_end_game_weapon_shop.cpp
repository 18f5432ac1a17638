/*
 * Draws up to three different weapons for sale and fills a cell with each, or with coins or gems
 * where no weapon was found. Each OnEnable makes the draws, then SetData passes them to the cells
 * and attaches the callbacks, and the resulting offers are logged. Every offer taken returns
 * through OnSelected, which counts towards the finished state. RandomCoins is also used by the
 * best prize screen, so a change to its rounding affects both.
 */
#include "ui/popup_end_game_weapon_shop.hpp"

#include <array>
#include <string>

#include <spdlog/spdlog.h>

#include "config/config_data_manager.hpp"
#include "config/gun_data.hpp"
#include "config/gun_data_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "ui/end_game_shop_cell_view.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr engine::Vector2 kShopCardSize{1000.0f, 1000.0f};
constexpr engine::Vector2 kShopCellSize{300.0f, 560.0f};

}  // namespace

PopupEndGameWeaponShop* PopupEndGameWeaponShop::Make(engine::Transform& parent) {
  auto* screen = MakeScreen<PopupEndGameWeaponShop>(parent, "PopupEndGameWeaponShop", "Weapon Shop", kShopCardSize);
  engine::Transform& card = screen->card->transform();
  PopupKit::MakeLabel(card, "TxtHint", "Pick up new weapons!", {860, 70}, {0, 320}, 46, PopupKit::kMuted,
                      engine::FontStyle::Regular);
  screen->freeCell = EndGameShopCellView::Build(card, kShopCellSize, {-320, 0});
  screen->buy1Cell = EndGameShopCellView::Build(card, kShopCellSize, {0, 0});
  screen->buy2Cell = EndGameShopCellView::Build(card, kShopCellSize, {320, 0});
  return screen;
}

// The limits are cumulative, so over 0..99 the shares are 6, 10, 30 and 54 percent. For example, 5
// gives Super, 6 Legendary, 45 Power and 46 Simple.
PopupEndGameWeaponShop::WeaponGroupID PopupEndGameWeaponShop::GroupForDraw(int n) {
  if (n < 6) return WeaponGroupID::Super;
  if (n < 16) return WeaponGroupID::Legendary;
  if (n < 46) return WeaponGroupID::Power;
  return WeaponGroupID::Simple;
}

PopupEndGameWeaponShop::WeaponGroupID PopupEndGameWeaponShop::getRandomBuyWeaponGroupID() {
  return GroupForDraw(engine::Random::Range(0, 100));
}

// An empty or reversed range skips the draw and uses min. Integer division does the rounding: 199
// / 50 * 50 is 150, so 50 to 200 yields 50, 100 or 150. A drawn value below 50 becomes 0.
std::int32_t PopupEndGameWeaponShop::RandomCoins(std::int32_t min, std::int32_t max) {
  const std::int32_t drawn = max > min ? engine::Random::Range(min, max) : min;
  return drawn / 50 * 50;
}

void PopupEndGameWeaponShop::OnEnable() {
  EndGameShopScreen::OnEnable();
  selectedCount = 0;
  const GunDataManager& guns = ConfigDataManager::Instance()->WeaponDataManager();
  // The order of the draws matters: each later one is given the earlier results to exclude, so the
  // offers don't repeat a weapon. The last draws from the buyCoinGroupIDs list instead of
  // freeGroupIDs.
  free = guns.GetRandomNotOwnedWeapon(guns.freeGroupIDs, {}, WeaponGroupID::Simple);
  const std::array<const GunData*, 1> notFree{free};
  buy1 = guns.GetRandomNotOwnedWeapon(guns.freeGroupIDs, notFree, getRandomBuyWeaponGroupID());
  const std::array<const GunData*, 2> notAgain{free, buy1};
  buy2 = guns.GetRandomNotOwnedWeapon(guns.buyCoinGroupIDs, notAgain, getRandomBuyWeaponGroupID());
  // The cells must be filled before the log line, because it reads the offers back from them.
  SetData();
  const auto offer = [](const engine::Ref<EndGameShopCellView>& ref) {
    const EndGameShopCellView* cell = ref.Get();
    if (cell == nullptr) return std::string("none");
    if (cell->gunData == nullptr) return std::string(ItemIDName(cell->rewardID)) + " x" + std::to_string(cell->rewardCount) + " for a video";
    const GunData& gun = *cell->gunData;
    // An active video button marks the weapon as free, so its gem or coin price is left out of the
    // log.
    if (cell->btnAds && cell->btnAds->gameObject().activeSelf()) return std::string(ItemIDName(gun.id)) + " for a video";
    return std::string(ItemIDName(gun.id)) + " for " + std::to_string(gun.price) + " " + std::string(ItemIDName(gun.priceItem));
  };
  spdlog::info("shop PopupEndGameWeaponShop offers: {}; {}; {}", offer(freeCell), offer(buy1Cell), offer(buy2Cell));
}

void PopupEndGameWeaponShop::SetData() {
  // The fallback is used only when gun is null, and isFree matters only when it is not. The coin
  // amounts are drawn by the calls below in either case.
  const auto fill = [this](const engine::Ref<EndGameShopCellView>& ref, const GunData* gun, bool isFree,
                           ItemID fallback, std::int32_t fallbackCount) {
    EndGameShopCellView* cell = ref.Get();
    if (cell == nullptr) return;
    if (gun != nullptr) {
      cell->SetData(*gun, isFree);
    } else {
      cell->SetData(fallback, fallbackCount);
    }
    engine::Ref<PopupEndGameWeaponShop> self(this);
    // Assigning replaces the callback from the previous showing, so one taking is counted once
    // however often the screen is enabled.
    cell->OnSelected = [self](EndGameShopCellView& taken) {
      if (PopupEndGameWeaponShop* screen = self.Get()) screen->OnSelected(taken);
    };
  };
  fill(freeCell, free, true, ItemID::COIN, RandomCoins(coinMin, coinMax));
  fill(buy1Cell, buy1, false, ItemID::COIN, RandomCoins(coinMin, coinMax));
  fill(buy2Cell, buy2, false, ItemID::GEM, kGemReward);
}

// Which cell was taken makes no difference; only the number counts.
void PopupEndGameWeaponShop::OnSelected(EndGameShopCellView&) {
  ++selectedCount;
  if (selectedCount >= 3) ShowDone();
}

}  // namespace game
