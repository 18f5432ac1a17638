#pragma once

#include <cstdint>

#include "config/weapon_group.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "ui/end_game_shop_screen.hpp"

namespace game {

struct GunData;
class EndGameShopCellView;

// The weapon shop of a shop level's end: one weapon for a video and two for coins or gems,
// drawn afresh at each showing from the weapons the player lacks; a slot with no weapon left
// offers coins (the video and the first bought slot) or 10 gems (the second bought slot).
class PopupEndGameWeaponShop : public EndGameShopScreen {
 public:
  using WeaponGroupID = WeaponGroup::WeaponGroupID;
  // Gems offered in the second bought slot when no weapon is left for it.
  static constexpr std::int32_t kGemReward = 10;

  engine::Ref<EndGameShopCellView> freeCell;
  engine::Ref<EndGameShopCellView> buy1Cell;
  engine::Ref<EndGameShopCellView> buy2Cell;
  // The weapons offered this showing; null where a reward stands in.
  const GunData* free = nullptr;
  const GunData* buy1 = nullptr;
  const GunData* buy2 = nullptr;
  std::int32_t selectedCount = 0;
  std::int32_t coinMin = 50;
  std::int32_t coinMax = 200;

  // Builds the screen, inactive, under `parent`.
  static PopupEndGameWeaponShop* Make(engine::Transform& parent);

  // The group a bought offer prefers, from a draw `n` in 0..99: below 6 Super, below 16
  // Legendary, below 46 Power, else Simple.
  static WeaponGroupID GroupForDraw(int n);
  // A fresh draw of that group.
  static WeaponGroupID getRandomBuyWeaponGroupID();
  // A coin amount drawn in [min, max) and rounded down to a multiple of 50.
  static std::int32_t RandomCoins(std::int32_t min, std::int32_t max);

  // Draws the three offers and shows them.
  void OnEnable() override;
  // Fills the cells from free, buy1 and buy2.
  void SetData();
  // A cell's offer was taken; after the third the close button says so.
  void OnSelected(EndGameShopCellView& cell);
};

}  // namespace game
