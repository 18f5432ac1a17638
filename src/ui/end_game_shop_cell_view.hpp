#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "profile/item_id.hpp"

namespace game {

struct GunData;
class ItemIcon;

// One offer of the weapon shop: a weapon for its price in coins or gems, or a weapon, coins or
// gems for a rewarded video. Once taken it shows a tick.
class EndGameShopCellView : public engine::Component {
 public:
  engine::Ref<ItemIcon> imgItemIcon;
  engine::Ref<engine::Label> txtItemCount;
  engine::Ref<engine::Button> btnBuy;
  engine::Ref<ItemIcon> imgCoin;
  engine::Ref<ItemIcon> imgGem;
  engine::Ref<engine::Label> txtPrice;
  engine::Ref<engine::Button> btnAds;
  engine::Ref<engine::GameObject> objTick;
  // Runs with this cell once its offer was taken.
  std::function<void(EndGameShopCellView&)> OnSelected;
  // The weapon offered, or null for a coin or gem reward.
  const GunData* gunData = nullptr;
  ItemID rewardID = ItemID::None;
  std::int32_t rewardCount = 0;
  // The screen named in the analytics and shop log lines.
  std::string location = "PopupEndGameWeaponShop";

  // Builds a cell of `size` at `at` under `parent`.
  static EndGameShopCellView* Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at);

  // Offers `gun`: for a video when `isFree`, else for its price.
  void SetData(const GunData& gun, bool isFree);
  // Offers `count` of `reward` for a video.
  void SetData(ItemID reward, std::int32_t count);
  // The buy button: pays and hands the weapon over in one save, or warns that the player is
  // short and takes nothing.
  void OnBuy();
  // The video button: asks for a rewarded video and hands the reward over once it was watched.
  void OnShowAds();
  // True once the offer was taken.
  bool taken() const { return taken_; }

  void Awake() override;

 private:
  void Taken();
  void Reset();
  bool taken_ = false;
};

}  // namespace game
