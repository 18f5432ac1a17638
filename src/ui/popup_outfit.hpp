#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/label.hpp"
#include "ui/popup_item_shelf.hpp"

namespace game {

// The outfit screen: a page per outfit group and the hero in the worn outfit with the equipped
// weapon. Outfits are earned, not bought: an owned one is worn by a tap, a locked one says how it
// is won (the progress of won levels towards the next one, or the gem spin).
class PopupOutfit : public PopupItemShelf {
 public:
  engine::Ref<engine::Label> txtName;
  // How far the won levels have come towards the next outfit ("Next outfit 40%").
  engine::Ref<engine::Label> txtProgress;

  // Makes the popup under the popup manager's object.
  static PopupOutfit* Make(engine::Transform& parent);

  const char* OpenSound() const override;
  int PageCount() const override;
  std::string PageName(int page) const override;
  std::vector<ShelfItem> ItemsOf(int page) const override;
  int EquippedPage() const override;
  ItemID Equipped() const override;
  bool IsOwned(ItemID id) const override;
  // "40% won" for the outfit the level progress leads to, "Win levels" for the other level
  // rewards, "Gem spin" for the rest.
  std::string LockedText(const ShelfItem& item) const override;
  void Equip(const ShelfItem& item) override;
  // Says how the outfit is earned; nothing changes.
  void Unlock(const ShelfItem& item) override;
  // The preview, the worn outfit's name and the progress line.
  void OnRefreshStatistics() override;
};

}  // namespace game
