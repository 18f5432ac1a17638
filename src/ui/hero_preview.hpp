#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/skeleton/skeleton_graphic.hpp"
#include "profile/item_id.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// The hero standing in a screen: his skeleton from the shipped rig, playing his idle loop in real
// time, dressed in an outfit and holding a weapon by the rig's skin and attachment tables. Without
// a rig (content that failed its check) it draws nothing and dressing does nothing.
class HeroPreview : public engine::Component {
 public:
  // The drawn skeleton; null when there is no rig.
  engine::Ref<engine::SkeletonGraphic> skeleton;
  // The outfit and weapon last dressed (None before the first dressing).
  ItemID dressedOutfit = ItemID::None;
  ItemID dressedWeapon = ItemID::None;

  // Builds a preview of `size` canvas units at `at` under `parent`; the hero's feet stand at the
  // middle of its bottom edge and `unitsPerMetre` canvas units make one skeleton unit.
  static HeroPreview* Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at, float unitsPerMetre);

  // Puts the skin of `outfit` on, resets the slots to the setup pose and shows it this frame.
  // False when the rig has no skin for it (the preview keeps what it wore).
  bool DressSkin(ItemID outfit);
  // Sets the attachments of `weapon`, in the rig's order. False when the rig has no entry for it.
  bool DressWeapon(ItemID weapon);
  // Dresses the skin, then the weapon (a new skin resets the weapon slots).
  void Dress(ItemID outfit, ItemID weapon);
};

}  // namespace game
