#pragma once

#include <array>

#include "engine/core/ref.hpp"
#include "engine/ui/scroll_list_cell.hpp"
#include "profile/item_id.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemIcon;

// One slot of the spin reel: the icon of a weapon or outfit. While the reel runs fast the icon
// leaves fading copies behind it along the reel, a motion blur that grows with the speed.
class WeaponSpinCellView : public engine::ScrollListCell {
 public:
  // Fading copies drawn behind the icon at full blur.
  static constexpr std::size_t kGhosts = 6;

  engine::Ref<ItemIcon> itemIcon;
  std::array<engine::Ref<ItemIcon>, kGhosts> ghosts;
  ItemID id = ItemID::None;

  // Builds a cell `size` units square under `parent`.
  static WeaponSpinCellView* Build(engine::Transform& parent, float size);

  // Shows `item`.
  void SetData(ItemID item);
  // Smears the icon over `length` canvas units along the reel (0: sharp), behind its motion:
  // `direction` +1 when the reel moves its cells up, -1 down.
  void SetBlur(float length, float direction);
  // The smear set last, canvas units.
  float blur() const { return blur_; }

 private:
  float blur_ = 0.0f;
};

}  // namespace game
