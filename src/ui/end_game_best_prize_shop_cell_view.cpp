/*
 * Runs one chest from video button to delivered reward. A watched video calls OnSelected, whose
 * receiver is expected to supply the reward through SetData and start OnOpenReward. That plays the
 * chest animation, and the animation's completion callback, hooked up in Awake, leads to
 * OnOpenRewardComplete, which reveals the icon and delivers. SetData has to come before the lid is
 * off, since delivery uses whatever reward the cell holds at that moment.
 */
#include "ui/end_game_best_prize_shop_cell_view.hpp"

#include <string>

#include <spdlog/spdlog.h>

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "services/ads_manager.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "ui/end_game_hom_anim.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_kit.hpp"
#include "ui/shop_payment.hpp"

namespace game {

EndGameBestPrizeShopCellView* EndGameBestPrizeShopCellView::Build(engine::Transform& parent, engine::Vector2 size,
                                                                  engine::Vector2 at) {
  engine::RectTransform* rect = PopupKit::MakeRect(parent, "BestPrizeCell", size, at);
  auto* back = rect->gameObject().AddComponent<engine::Image>();
  back->SetColor(engine::Color::FromHex(0x2A3258));
  back->SetCornerRadius(26.0f);
  back->SetOutline(engine::Color::FromHex(0x3B4680), 4);
  auto* cell = rect->gameObject().AddComponent<EndGameBestPrizeShopCellView>();
  engine::Transform& t = rect->transform();
  // Heights are taken from the cell's top and bottom edges. In a cell 600 high the icon's centre
  // is at 300 - 150 = 150, the chest's at 130 and the buttons' at -200.
  const float top = size.y * 0.5f;
  cell->imgItemIcon = PopupKit::MakeIcon(t, "ImgItemIcon", ItemID::COIN, {150, 150}, {0, top - 150});
  // Icon and count stay hidden until OnOpenRewardComplete, so the coin set here as a placeholder
  // is not seen.
  cell->imgItemIcon->gameObject().SetActive(false);
  cell->txtItemCount = PopupKit::MakeLabel(t, "TxtItemCount", "", {size.x - 30, 64}, {0, top - 272}, 54, PopupKit::kGold);
  cell->txtItemCount->gameObject().SetActive(false);
  cell->homAnim = EndGameHomAnim::Build(t, {220, 200}, {0, top - 170});
  const engine::Vector2 buttonSize{size.x - 40.0f, 140.0f};
  const engine::Vector2 buttonAt{0.0f, -top + 100.0f};
  cell->btnAds = PopupKit::MakeButton(t, "BtnAds", "Open", PopupKit::Tone::Yellow, buttonSize, buttonAt);
  cell->btnFreeOpen = PopupKit::MakeButton(t, "BtnFreeOpen", "Open", PopupKit::Tone::Green, buttonSize, buttonAt);
  return cell;
}

// Relies on the refs that Build fills in. The animation's callback holds a Ref instead of a bare
// `this`, so it does nothing if the cell is gone by then.
void EndGameBestPrizeShopCellView::Awake() {
  SetFreeOpen(false);
  PopupKit::Wire(btnAds, this, &EndGameBestPrizeShopCellView::OnShowAds);
  engine::Ref<EndGameBestPrizeShopCellView> self(this);
  if (EndGameHomAnim* chest = homAnim.Get())
    chest->OnOpenComplete = [self] {
      if (EndGameBestPrizeShopCellView* cell = self.Get()) cell->OnOpenRewardComplete();
    };
}

// The two buttons lie on the same spot, so exactly one of them may be active.
void EndGameBestPrizeShopCellView::SetFreeOpen(bool value) {
  isFreeOpen_ = value;
  if (engine::Button* free = btnFreeOpen.Get()) free->gameObject().SetActive(value);
  if (engine::Button* ads = btnAds.Get()) ads->gameObject().SetActive(!value);
}

void EndGameBestPrizeShopCellView::SetData(ItemID reward, std::int32_t count) {
  rewardID = reward;
  rewardCount = count;
  if (ItemIcon* icon = imgItemIcon.Get()) icon->SetItem(reward);
  if (engine::Label* text = txtItemCount.Get()) {
    // A weapon is a single piece and gets no number; 50 coins read "+50".
    text->SetText(IsWeapon(reward) ? std::string() : "+" + std::to_string(count));
  }
}

void EndGameBestPrizeShopCellView::OnShowAds() {
  spdlog::debug("Show Ads");
  engine::Button* ads = btnAds.Get();
  if (ads == nullptr || !ads->interactable()) return;
  // Switched off before the video is requested, so a second tap cannot ask for another one while
  // the first is pending. Only the failure branch turns it on again.
  ads->SetInteractable(false);
  // Logged before the outcome is known, so attempts that fail are counted too.
  FirebaseAnalyticsManager::Instance()->videoAds(location);
  engine::Ref<EndGameBestPrizeShopCellView> self(this);
  AdsManager::Instance()->ShowRewardBasedVideo([self](bool watched) {
    EndGameBestPrizeShopCellView* cell = self.Get();
    if (cell == nullptr) return;
    if (!watched) {
      ShopPayment::Warn("Video ads is not ready yet.Please try again!");
      if (engine::Button* b = cell->btnAds.Get()) b->SetInteractable(true);
      return;
    }
    // The button stays off: every chest opens once.
    if (cell->OnSelected) cell->OnSelected(*cell);
  });
}

void EndGameBestPrizeShopCellView::OnOpenReward() {
  AudioManager::Instance()->PlaySound("Pop_Random_Shop_Mo_Hop");
  if (EndGameHomAnim* chest = homAnim.Get()) chest->PlayOpen();
}

void EndGameBestPrizeShopCellView::OnOpenRewardComplete() {
  if (delivered_) return;
  // Set before Deliver runs, so a repeated or nested call cannot hand the reward over twice.
  delivered_ = true;
  ItemIcon* icon = imgItemIcon.Get();
  if (icon != nullptr) icon->gameObject().SetActive(true);
  if (engine::Label* text = txtItemCount.Get()) text->gameObject().SetActive(!IsWeapon(rewardID));
  ShopPayment::Deliver(rewardID, rewardCount, location, icon != nullptr ? &icon->transform() : &transform());
  // Only the chest shrinks. The icon is its sibling under the cell, not its child, so it keeps its
  // size and stays visible.
  if (EndGameHomAnim* chest = homAnim.Get()) engine::Tweens::Scale(chest->transform(), 0.0f, kShrinkSeconds);
}

}  // namespace game
