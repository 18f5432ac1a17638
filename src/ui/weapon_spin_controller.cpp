/*
 * Feeds a scrolling list with a strip that repeats a short set of items, and blurs the visible
 * slots by the list's speed. Build wires the list to this object but leaves the set empty, so the
 * strip has no slots until Reload fills it. The list then asks for the slot count, size and cells,
 * and ItemAt maps each strip index back to an item.
 */
#include "ui/weapon_spin_controller.hpp"

#include <algorithm>
#include <cmath>

#include "config/config_data_manager.hpp"
#include "config/gun_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/popup_kit.hpp"
#include "ui/weapon_spin_cell_view.hpp"

namespace game {

namespace {

constexpr int kReelSlotKind = 1;

}  // namespace

std::vector<ItemID> WeaponSpinController::GetDatas() {
  std::vector<ItemID> ids;
  ConfigDataManager* config = ConfigDataManager::Instance();
  const GunDataManager& guns = config->WeaponDataManager();
  if (const auto weapons = guns.GetNotOwnedWeapons(guns.spinGemGroupIDs))
    for (const GunData* gun : *weapons) ids.push_back(gun->id);
  const OutfitDataManager& outfits = config->OutfitDataManager();
  if (const auto wear = outfits.GetNotOwnedOutfits(outfits.spinGemIDs))
    for (const OutfitData* outfit : *wear) ids.push_back(outfit->id);
  return ids;
}

WeaponSpinController* WeaponSpinController::Build(engine::Transform& parent, engine::Vector2 at, int visible) {
  const float height = kCellSize * static_cast<float>(visible);
  engine::RectTransform* window = PopupKit::MakeRect(parent, "Reel", {420.0f, height}, at);
  auto* groove = window->gameObject().AddComponent<engine::Image>();
  groove->SetColor(engine::Color::FromHex(0x0F1428));
  groove->SetGradientTop(engine::Color::FromHex(0x1E2750));
  groove->SetCornerRadius(24.0f);
  groove->SetOutline(PopupKit::kGold, 6);
  auto* list = window->gameObject().AddComponent<engine::ScrollListView>();
  list->SetOrientation(engine::ScrollListView::Orientation::Vertical);
  list->SetSpacing(0.0f);
  // Centred slots are what Reload's search for the resting slot relies on.
  list->SetAlignment(0.5f, 0.5f);
  list->SetSnapping(true);
  list->SetSnapVelocityThreshold(160.0f);
  list->SetSnapTween(0.35f, engine::Ease::OutBack);
  list->SetDecelerationRate(0.3f);
  auto* reel = window->gameObject().AddComponent<WeaponSpinController>();
  reel->scroller = list;
  list->SetDataSource(reel);
  return reel;
}

int WeaponSpinController::StripLength() const {
  if (datas.empty()) return 0;
  const int n = static_cast<int>(datas.size());
  // Rounded up to whole rounds: 7 items give (60 + 6) / 7 = 9 rounds, a strip of 63 slots.
  const int rounds = (kMinStrip + n - 1) / n;
  return rounds * n;
}

ItemID WeaponSpinController::ItemAt(int dataIndex) const {
  if (datas.empty() || dataIndex < 0) return ItemID::None;
  // The strip index wraps around the set: with 7 items, slot 30 shows item 2.
  return datas[static_cast<std::size_t>(dataIndex) % datas.size()];
}

void WeaponSpinController::Reload() {
  engine::ScrollListView* list = scroller.Get();
  ItemID resting = ItemID::None;
  if (list != nullptr && !datas.empty()) {
    // The slot under the middle of the window (the list centres its slots there).
    const float at = (list->scrollPosition() + 0.5f * list->viewportSize() - 0.5f * kCellSize) / kCellSize;
    // With a window of 450 scrolled to 310, the middle lies at (310 + 225 - 75) / 150 = 3.07, so
    // slot 3. This must run before the set is replaced, as ItemAt reads the old one.
    resting = ItemAt(static_cast<int>(std::lround(at)));
  }
  datas = GetDatas();
  if (list == nullptr) return;
  // The list has to learn the new strip length before it is sent to an index on it.
  list->ReloadData();
  if (datas.empty()) return;
  // The middle round of the strip, so a spin either way has room to run.
  const int n = static_cast<int>(datas.size());
  // The integer divisions keep this at the start of a round: 63 / 7 / 2 * 7 = 28.
  const int middle = StripLength() / n / 2 * n;
  const auto found = std::find(datas.begin(), datas.end(), resting);
  // An item the player has gained since is no longer in the set, so the reel rests on the first
  // item instead.
  const int offset = found != datas.end() ? static_cast<int>(found - datas.begin()) : 0;
  list->JumpToDataIndex(middle + offset);
}

void WeaponSpinController::AddVelocity(float velocity) {
  if (engine::ScrollListView* list = scroller.Get()) list->SetVelocity(velocity);
}

int WeaponSpinController::GetNumberOfCells(engine::ScrollListView&) { return StripLength(); }

float WeaponSpinController::GetCellViewSize(engine::ScrollListView&, int) { return kCellSize; }

engine::ScrollListCell* WeaponSpinController::GetCellView(engine::ScrollListView& list, int dataIndex) {
  auto* cell = list.GetCellView<WeaponSpinCellView>(
      kReelSlotKind, [](engine::Transform& parent) { return WeaponSpinCellView::Build(parent, kCellSize); });
  // Set on each request, so the cell shows this slot's item whatever it held before.
  cell->SetData(ItemAt(dataIndex));
  return cell;
}

void WeaponSpinController::LateUpdate() {
  const engine::ScrollListView* list = scroller.Get();
  if (list == nullptr) return;
  const float speed = list->velocity();
  // At 1500 units a second the smear is 50 units; it stops growing at 135, reached at 4050. A
  // resting reel gives 0, which makes the icons sharp again.
  const float length = std::min(std::abs(speed) * kBlurSeconds, kCellSize * 0.9f);
  // Later slots lie lower on a vertical list: scrolling towards them moves every slot up.
  const float direction = speed >= 0.0f ? 1.0f : -1.0f;
  // A negative first index ends the loop at once.
  for (int i = list->firstVisibleIndex(); i >= 0 && i <= list->lastVisibleIndex(); ++i)
    if (auto* cell = dynamic_cast<WeaponSpinCellView*>(list->GetCellViewAtDataIndex(i))) cell->SetBlur(length, direction);
}

}  // namespace game
