/*
 * Draws the hero in a menu screen and changes his clothes and weapon. Build creates the skeleton
 * from the content registry's rig and starts the idle loop. The dressing methods look up the rig's
 * entry for an item, apply it to that skeleton and note the item as worn.
 */
#include "ui/hero_preview.hpp"

#include "actors/hero_rig.hpp"
#include "actors/player_e_state.hpp"
#include "core/content_registry.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

// Points into the registry's own optional, so it is fetched anew for each use and not stored.
const HeroRig* PreviewRig() {
  const std::optional<HeroRig>& rig = ContentRegistry::Get().heroRig;
  return rig ? &*rig : nullptr;
}

}  // namespace

HeroPreview* HeroPreview::Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at,
                                float unitsPerMetre) {
  engine::RectTransform* rect = PopupKit::MakeRect(parent, "HeroPreview", size, at);
  auto* preview = rect->gameObject().AddComponent<HeroPreview>();
  const HeroRig* rig = PreviewRig();
  // The caller still gets a component, with `skeleton` left null, which the dressing methods check
  // for.
  if (rig == nullptr || rig->skeletonData == nullptr) return preview;
  engine::RectTransform* feet = PopupKit::MakeRect(rect->transform(), "Skeleton", size, {0.0f, 0.0f});
  // Pivot and anchors both at the bottom middle put the skeleton's origin on the lower edge of the
  // preview.
  feet->SetPivot({0.5f, 0.0f});
  feet->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  auto* graphic = feet->gameObject().AddComponent<engine::SkeletonGraphic>(rig->skeletonData);
  graphic->SetScale(unitsPerMetre);
  const std::string& idle = rig->Animation(PlayerEState::Idle);
  if (!idle.empty() && graphic->state() != nullptr) graphic->state()->SetAnimation(0, idle, true);
  preview->skeleton = graphic;
  return preview;
}

bool HeroPreview::DressSkin(ItemID outfit) {
  const HeroRig* rig = PreviewRig();
  const PlayerOutfit* entry = rig != nullptr ? rig->FindOutfit(outfit) : nullptr;
  engine::SkeletonGraphic* graphic = skeleton.Get();
  // All checks come before the first change, so a false leaves the look and dressedOutfit as they
  // were.
  if (entry == nullptr || graphic == nullptr || graphic->skeleton() == nullptr) return false;
  graphic->skeleton()->SetSkin(entry->name);
  // Swaps the slots over to the new skin's attachments, and drops the weapon's with them. After a
  // call to DressSkin alone the weapon has to be dressed again.
  graphic->skeleton()->SetSlotsToSetupPose();
  graphic->ApplyNow();
  dressedOutfit = outfit;
  return true;
}

bool HeroPreview::DressWeapon(ItemID weapon) {
  const HeroRig* rig = PreviewRig();
  const SpineWeapon* entry = rig != nullptr ? rig->FindWeapon(weapon) : nullptr;
  engine::SkeletonGraphic* graphic = skeleton.Get();
  if (entry == nullptr || graphic == nullptr || graphic->skeleton() == nullptr) return false;
  // Touches only the slots this weapon lists; the others keep what they show.
  for (const WeaponAttackment& a : entry->attackments) graphic->skeleton()->SetAttachment(a.slot, a.attackment);
  graphic->ApplyNow();
  dressedWeapon = weapon;
  return true;
}

void HeroPreview::Dress(ItemID outfit, ItemID weapon) {
  // The skin goes first because its slot reset would wipe the weapon. A missing outfit doesn't
  // stop the weapon from being dressed.
  DressSkin(outfit);
  DressWeapon(weapon);
}

}  // namespace game
