#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/label.hpp"
#include "ui/popup_item_shelf.hpp"

namespace game {

class GunData;

// The weapon screen: a page per group of the hero's weapons, the statistics of the equipped one
// beside the preview. An owned weapon is equipped by a tap; a locked one is bought by a tap when
// the profile holds its price (the price and the weapon in one profile write), else the screen
// says which currency is short and nothing is taken. A weapon the hero has no gun for (an enemy's
// bow, one his rig cannot hold) is neither equipped nor sold.
class PopupWeapon : public PopupItemShelf {
 public:
  // Analytics location of the purchases made here.
  static constexpr const char* kLocation = "PopupWeapon";
  // Pages: the groups Simple to Base (the enemies' groups are not the hero's).
  static constexpr int kPages = 6;

  engine::Ref<engine::Label> txtName;
  engine::Ref<engine::Label> txtDamage;
  engine::Ref<engine::Label> txtMagazine;
  engine::Ref<engine::Label> txtBulletType;

  // Makes the popup under the popup manager's object.
  static PopupWeapon* Make(engine::Transform& parent);

  // Whether the hero can carry `gun`: it is in one of his groups and his rig draws it.
  static bool HeroCarries(const GunData& gun);
  // The fire mode's line of the statistics ("SINGLE", "BURST x3", "AUTOMATIC").
  static std::string FireModeText(const GunData& gun);

  const char* OpenSound() const override;
  int PageCount() const override;
  std::string PageName(int page) const override;
  std::vector<ShelfItem> ItemsOf(int page) const override;
  int EquippedPage() const override;
  ItemID Equipped() const override;
  bool IsOwned(ItemID id) const override;
  void Equip(const ShelfItem& item) override;
  // Buys the weapon when the profile holds its price; else the warning "Not enough Coin" (or Gem).
  void Unlock(const ShelfItem& item) override;
  // The preview, and the equipped weapon's name, damage, magazine and fire mode; a weapon the
  // catalogue lacks leaves the texts as they were.
  void OnRefreshStatistics() override;
};

}  // namespace game
