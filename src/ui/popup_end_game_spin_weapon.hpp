#pragma once

#include <cstdint>

#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "profile/item_id.hpp"
#include "ui/end_game_shop_screen.hpp"

namespace game {

class WeaponSpinController;

// The weapon spin: a slot reel of the weapons and outfits the player lacks. A pull of the lever
// costs Gem gems and sends the reel spinning; where it comes to rest is won, and the price and
// the prize change hands in one save then. Each spin doubles the price (100, 200, 400 ...
// within a showing). With nothing left on the reel a pull spends nothing and the lever stays off.
class PopupEndGameSpinWeapon : public EndGameShopScreen {
 public:
  // Gems the first spin of a showing costs.
  static constexpr std::int32_t kFirstPrice = 100;

  engine::Ref<WeaponSpinController> slotController;
  // Range of the reel's launch speed, canvas units per second.
  float minVelocity = 2600.0f;
  float maxVelocity = 4200.0f;
  engine::Ref<engine::Button> pullLeverButton;
  engine::Ref<engine::Label> txtGem;
  // What the last spin won.
  ItemID currentItem = ItemID::None;

  // Builds the screen, inactive, under `parent`.
  static PopupEndGameSpinWeapon* Make(engine::Transform& parent);
  // True when the reel has anything to offer.
  static bool CanOpen();

  // The price of the next spin; setting it shows it on the lever.
  std::int32_t Gem() const { return _gem; }
  void SetGem(std::int32_t value);
  // True from a pull until the reel has come to rest.
  bool spinning() const { return spinning_; }

  void Awake() override;
  void Start() override;
  // The lever: checks the price, then spins (see the class comment).
  void PullLeverButton_OnClick();
  // The reel came to rest on strip slot `dataIndex`: pays, hands the item over, doubles the price.
  void ScrollerSnapped(int dataIndex);

 private:
  std::int32_t _gem = kFirstPrice;
  bool spinning_ = false;
};

}  // namespace game
