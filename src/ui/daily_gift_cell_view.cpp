/*
 * Shows one calendar row and pays out its gift. SetData fills the row and picks button, tick or
 * neither by comparing the row's day with the profile's DAY and the collected flag in the device
 * store. The button leads to OnClaim, which checks the same condition again, sets the flag,
 * credits the items and only then starts the analytics and the visual effects. RefreshCellView
 * repeats SetData with the stored gift, so a row follows a changed day or flag only when it is
 * shown again.
 */
#include "ui/daily_gift_cell_view.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "core/game_scene.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fx/fx_manager.hpp"
#include "profile/current_user.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr const char* kGiftLocation = "PopupDailyGift";
constexpr float kRowWidth = 840.0f;
constexpr float kSlotWidth = 170.0f;
constexpr engine::Color kRowColor = engine::Color::FromHex(0x2A3258);
constexpr engine::Color kTodayColor = engine::Color::FromHex(0x34407A);

}  // namespace

int DailyGiftCellView::CalendarDay() {
  CurrentUser* user = CurrentUser::main();
  return user != nullptr ? user->GetItem(ItemID::DAY) : 0;
}

// A key that was never written reads as 0, which counts as not taken.
bool DailyGiftCellView::TodayTaken() { return engine::DeviceStore::Get().GetInt(kCollectedKey, 0) == 1; }

bool DailyGiftCellView::CanClaim(int day) {
  const int today = CalendarDay();
  return day == today && !TodayTaken() && today <= kLastGiftDay;
}

// With DAY 3 and the gift not taken, rows 1 and 2 are ticked, row 3 has the button and later rows
// have neither; once it is taken, row 3 is ticked too. With DAY 0 no row has either, as rows start
// at 1.
bool DailyGiftCellView::IsTicked(int day) {
  const int today = CalendarDay();
  return day < today || today > kLastGiftDay || (day == today && TodayTaken());
}

DailyGiftCellView* DailyGiftCellView::Build(engine::Transform& parent, float height) {
  engine::RectTransform* rect = PopupKit::MakeRect(parent, "DailyGiftCell", {kRowWidth, height}, {0, 0});
  auto* back = rect->gameObject().AddComponent<engine::Image>();
  back->SetColor(kRowColor);
  back->SetCornerRadius(22.0f);
  auto* cell = rect->gameObject().AddComponent<DailyGiftCellView>();
  engine::Transform& t = rect->transform();
  // Positions are measured from the row's centre, so the left edge is -420 and the slots start
  // from x = -120, 170 apart, with the icon 36 left and the amount 52 right of each.
  const float left = -kRowWidth * 0.5f;
  cell->txtDay = PopupKit::MakeLabel(t, "TxtDay", "Day 1", {190, 80}, {left + 115, 0}, 50);
  for (std::size_t k = 0; k < kSlots; ++k) {
    const float x = left + 300 + kSlotWidth * static_cast<float>(k);
    cell->imgItem[k] = PopupKit::MakeIcon(t, "ImgItem" + std::to_string(k), ItemID::COIN, {76, 76}, {x - 36, 0});
    cell->txtValue[k] = PopupKit::MakeLabel(t, "TxtValue" + std::to_string(k), "0", {96, 60}, {x + 52, 0}, 40,
                                            PopupKit::kGold);
  }
  // Button and tick share one place. That works because CanClaim and IsTicked are never both true
  // for the same day.
  cell->btnClaim = PopupKit::MakeButton(t, "BtnClaim", "Claim", PopupKit::Tone::Green, {190, 140}, {kRowWidth * 0.5f - 110, 0});
  cell->objClaimedTick = PopupKit::MakeTick(t, "ObjClaimedTick", 110, {kRowWidth * 0.5f - 110, 0});
  return cell;
}

void DailyGiftCellView::SetData(const DailyGiftDataManager::DailyGiftData& data, int row) {
  // RefreshCellView passes this very member as `data`, so the assignment may be a self-assignment;
  // it leaves the gift unchanged.
  dailyGiftData = data;
  number = row;
  const int day = row + 1;
  if (engine::Label* label = txtDay.Get()) label->SetText("Day " + std::to_string(day));
  for (std::size_t k = 0; k < kSlots; ++k) {
    // A slot needs both an item and an amount, so lists of unequal length show only their common
    // part, the same part OnClaim pays.
    const bool shown = k < data.values.size() && k < data.items.size();
    if (ItemIcon* icon = imgItem[k].Get()) {
      icon->gameObject().SetActive(shown);
      if (shown) icon->SetItem(data.items[k]);
    }
    if (engine::Label* value = txtValue[k].Get()) {
      value->gameObject().SetActive(shown);
      if (shown) value->SetText(std::to_string(data.values[k]));
    }
  }
  const bool claimable = CanClaim(day);
  if (engine::Button* claim = btnClaim.Get()) claim->gameObject().SetActive(claimable);
  if (engine::GameObject* tick = objClaimedTick.Get()) tick->SetActive(IsTicked(day));
  if (auto* back = gameObject().GetComponent<engine::Image>()) back->SetColor(day == CalendarDay() ? kTodayColor : kRowColor);
  // SetData runs again on every refresh; `wired_` limits the wiring to one call per cell, made the
  // first time the row can be claimed.
  if (!wired_ && claimable) {
    wired_ = true;
    PopupKit::Wire(btnClaim, this, &DailyGiftCellView::OnClaim);
  }
}

void DailyGiftCellView::RefreshCellView() { SetData(dailyGiftData, number); }

void DailyGiftCellView::OnClaim() {
  CurrentUser* user = CurrentUser::main();
  const int day = number + 1;
  // A second tap before the button hides, or a row gone stale, must not pay the day twice.
  if (user == nullptr || !CanClaim(day)) return;
  // Working on a copy keeps the payment, the analytics and the effects on the same gift even if a
  // call below ends in SetData.
  const DailyGiftDataManager::DailyGiftData gift = dailyGiftData;
  const std::size_t slots = std::min(gift.items.size(), gift.values.size());
  std::vector<std::pair<ItemID, std::int32_t>> amounts;
  for (std::size_t k = 0; k < slots; ++k) amounts.emplace_back(gift.items[k], gift.values[k]);
  // The taken flag and the items go to the store in the same file write.
  engine::DeviceStore::Get().SetInt(kCollectedKey, 1);
  user->AddItems(amounts);
  spdlog::info("daily gift: day {} claimed", day);

  FxManager* fx = FxManager::Instance();
  for (std::size_t k = 0; k < slots; ++k) {
    const ItemID item = gift.items[k];
    FirebaseAnalyticsManager::Instance()->earn_virtual_currency(item, gift.values[k], kGiftLocation);
    engine::Transform* from = imgItem[k] ? &imgItem[k]->transform() : &transform();
    // Everything is already credited at this point, so what follows is display only: without a
    // GameScene a weapon or outfit is still owned, just not announced. Whatever is neither
    // currency nor weapon is treated as an outfit.
    if (IsCurrency(item)) {
      fx->OnShowCollectedItem(gift.values[k], item, from, 1.0f);
    } else if (GameScene* scene = GameScene::instance()) {
      if (IsWeapon(item)) {
        scene->OnNewWeapon(item, {});
      } else {
        scene->OnNewOutfit(item, false, {});
      }
    }
  }
  if (engine::Button* claim = btnClaim.Get()) claim->gameObject().SetActive(false);
  if (engine::GameObject* tick = objClaimedTick.Get()) tick->SetActive(true);
}

}  // namespace game
