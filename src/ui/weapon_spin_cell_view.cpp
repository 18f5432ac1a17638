#include "ui/weapon_spin_cell_view.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr float kSlotIconShare = 0.82f;  // of the cell's side

}  // namespace

WeaponSpinCellView* WeaponSpinCellView::Build(engine::Transform& parent, float size) {
  engine::RectTransform* rect = PopupKit::MakeRect(parent, "WeaponSpinCell", {size * 2.6f, size}, {0, 0});
  auto* cell = rect->gameObject().AddComponent<WeaponSpinCellView>();
  const float icon = size * kSlotIconShare;
  // Ghosts first, so the sharp icon draws over them.
  for (std::size_t i = 0; i < kGhosts; ++i) {
    cell->ghosts[i] = PopupKit::MakeIcon(rect->transform(), "Ghost" + std::to_string(i), ItemID::None, {icon, icon}, {0, 0});
    cell->ghosts[i]->gameObject().SetActive(false);
  }
  cell->itemIcon = PopupKit::MakeIcon(rect->transform(), "ItemIcon", ItemID::None, {icon, icon}, {0, 0});
  return cell;
}

void WeaponSpinCellView::SetData(ItemID item) {
  id = item;
  if (ItemIcon* icon = itemIcon.Get()) icon->SetItem(item);
  for (const engine::Ref<ItemIcon>& ghost : ghosts)
    if (ItemIcon* g = ghost.Get()) g->SetItem(item);
}

void WeaponSpinCellView::SetBlur(float length, float direction) {
  blur_ = length;
  const bool smeared = length > 1.0f;
  for (std::size_t i = 0; i < kGhosts; ++i) {
    ItemIcon* ghost = ghosts[i].Get();
    if (ghost == nullptr) continue;
    ghost->gameObject().SetActive(smeared);
    if (!smeared) continue;
    const float k = static_cast<float>(i + 1) / static_cast<float>(kGhosts);
    // Behind the motion: a reel moving its cells up leaves the trail below.
    ghost->gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, -direction * length * k});
    ghost->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.38f * (1.0f - k) + 0.06f});
  }
  if (ItemIcon* icon = itemIcon.Get()) {
    // The sharp icon itself fades a little when the reel is at full speed.
    icon->SetColor(engine::Color{1.0f, 1.0f, 1.0f, smeared ? 0.75f : 1.0f});
  }
}

}  // namespace game
