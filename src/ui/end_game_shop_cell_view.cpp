/*
 * Builds a shop cell, fills it with an offer and carries that offer through to taken. Build lays
 * out the parts and Awake wires the two buttons. One of the SetData overloads then stores the
 * offer and shows either the buy or the video button. OnBuy settles within the click, while
 * OnShowAds finishes later in the advert's callback. Both end in Taken, which sets the taken_ flag
 * that blocks a second handover until the next SetData clears it.
 */
#include "ui/end_game_shop_cell_view.hpp"

#include <string>

#include <spdlog/spdlog.h>

#include "config/gun_data.hpp"
#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "services/ads_manager.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_kit.hpp"
#include "ui/shop_payment.hpp"

namespace game {

namespace {

constexpr engine::Color kOfferColor = engine::Color::FromHex(0x2A3258);
constexpr float kOfferIconSize = 200.0f;

}  // namespace

EndGameShopCellView* EndGameShopCellView::Build(engine::Transform& parent, engine::Vector2 size, engine::Vector2 at) {
  engine::RectTransform* rect = PopupKit::MakeRect(parent, "EndGameShopCell", size, at);
  auto* back = rect->gameObject().AddComponent<engine::Image>();
  back->SetColor(kOfferColor);
  back->SetCornerRadius(26.0f);
  back->SetOutline(engine::Color::FromHex(0x3B4680), 4);
  auto* cell = rect->gameObject().AddComponent<EndGameShopCellView>();
  engine::Transform& t = rect->transform();
  // Half the height, from which the rows are placed. With size.y 600 it is 300, so the icon goes
  // to y 130, the count to -10 and the buttons to -200.
  const float top = size.y * 0.5f;
  cell->imgItemIcon = PopupKit::MakeIcon(t, "ImgItemIcon", ItemID::COIN, {kOfferIconSize, kOfferIconSize}, {0, top - 170});
  cell->txtItemCount = PopupKit::MakeLabel(t, "TxtItemCount", "", {size.x - 30, 70}, {0, top - 310}, 56, PopupKit::kGold);
  const engine::Vector2 buttonSize{size.x - 40.0f, 140.0f};
  const engine::Vector2 buttonAt{0.0f, -top + 100.0f};
  engine::Button* buy = PopupKit::MakeButton(t, "BtnBuy", "", PopupKit::Tone::Green, buttonSize, buttonAt);
  cell->btnBuy = buy;
  engine::Transform& face = buy->transform();
  // The coin and gem icons share this spot, since a price shows one of them at most. With size.x
  // 340 the button is 300 wide and the icon sits at -150 + 60 = -90.
  const float iconX = -buttonSize.x * 0.5f + 60.0f;
  cell->imgCoin = PopupKit::MakeIcon(face, "ImgCoin", ItemID::COIN, {70, 70}, {iconX, 0});
  cell->imgGem = PopupKit::MakeIcon(face, "ImgGem", ItemID::GEM, {70, 70}, {iconX, 0});
  engine::Label* price = PopupKit::MakeLabel(face, "TxtPrice", "0", {buttonSize.x - 120, 90}, {40, 2}, 60);
  price->SetOutline(engine::Color::FromHex(0x1F5A2E));
  cell->txtPrice = price;
  // Same size and place as the buy button: SetData leaves just one of the two showing. The tick
  // goes to that place too, once the taken button is hidden.
  cell->btnAds = PopupKit::MakeButton(t, "BtnAds", "Free", PopupKit::Tone::Yellow, buttonSize, buttonAt);
  cell->objTick = PopupKit::MakeTick(t, "ObjTick", 130, buttonAt);
  cell->objTick->SetActive(false);
  return cell;
}

void EndGameShopCellView::Awake() {
  PopupKit::Wire(btnBuy, this, &EndGameShopCellView::OnBuy);
  PopupKit::Wire(btnAds, this, &EndGameShopCellView::OnShowAds);
}

// Both SetData overloads start here, so a cell can be filled again after use. Without it the cell
// would still count as taken, and a video button switched off by OnShowAds would stay dead.
// OnSelected and location are kept.
void EndGameShopCellView::Reset() {
  taken_ = false;
  if (engine::GameObject* tick = objTick.Get()) tick->SetActive(false);
  if (engine::Button* ads = btnAds.Get()) ads->SetInteractable(true);
}

void EndGameShopCellView::SetData(const GunData& gun, bool isFree) {
  Reset();
  // Keeps the address, not a copy: OnBuy reads the price and id through it, so the GunData must
  // outlive this offer.
  gunData = &gun;
  rewardID = gun.id;
  rewardCount = 1;
  if (engine::Button* buy = btnBuy.Get()) buy->gameObject().SetActive(!isFree);
  if (engine::Button* ads = btnAds.Get()) ads->gameObject().SetActive(isFree);
  if (ItemIcon* icon = imgItemIcon.Get()) icon->SetItem(gun.id);
  if (engine::Label* count = txtItemCount.Get()) {
    count->gameObject().SetActive(true);
    count->SetText(gun.name);
    count->SetColor(PopupKit::kCream);
  }
  // A price in neither coins nor gems hides both icons.
  if (ItemIcon* coin = imgCoin.Get()) coin->gameObject().SetActive(gun.priceItem == ItemID::COIN);
  if (ItemIcon* gem = imgGem.Get()) gem->gameObject().SetActive(gun.priceItem == ItemID::GEM);
  if (engine::Label* price = txtPrice.Get()) price->SetText(std::to_string(gun.price));
}

void EndGameShopCellView::SetData(ItemID reward, std::int32_t count) {
  Reset();
  // Null marks an offer with no price. OnBuy returns at once on it, and the buy button is hidden
  // below.
  gunData = nullptr;
  rewardID = reward;
  rewardCount = count;
  if (engine::Label* text = txtItemCount.Get()) {
    text->gameObject().SetActive(true);
    text->SetText("+" + std::to_string(count));
    text->SetColor(PopupKit::kGold);
  }
  if (ItemIcon* icon = imgItemIcon.Get()) icon->SetItem(reward);
  if (engine::Button* buy = btnBuy.Get()) buy->gameObject().SetActive(false);
  if (engine::Button* ads = btnAds.Get()) ads->gameObject().SetActive(true);
}

void EndGameShopCellView::OnBuy() {
  if (taken_ || gunData == nullptr) return;
  const GunData& gun = *gunData;
  if (!IsCurrency(gun.priceItem)) return;
  // The payment and the weapon go in together in one call. On failure the cell has not changed
  // yet, so the player can come back with enough money and press again.
  if (!ShopPayment::Pay(gun.priceItem, gun.price, {{gun.id, 1}}, location)) {
    ShopPayment::Warn(ShopPayment::ShortOf(gun.priceItem));
    return;
  }
  spdlog::info("shop {}: bought {} for {} {}", location, gun.name, gun.price, ItemIDName(gun.priceItem));
  ShopPayment::Announce(gun.id, 1, nullptr);
  if (engine::Button* buy = btnBuy.Get()) buy->gameObject().SetActive(false);
  AudioManager::Instance()->PlaySound("Pop_Random_Shop_Mua_Cung");
  Taken();
}

void EndGameShopCellView::OnShowAds() {
  if (taken_) return;
  spdlog::debug("Show Ads");
  // Off while the video is pending, so a second tap can't ask for another one. It comes back on
  // only if the video was not watched, or with the next SetData.
  if (engine::Button* ads = btnAds.Get()) ads->SetInteractable(false);
  FirebaseAnalyticsManager::Instance()->videoAds(location);
  // The callback may run after the cell is gone, so it holds a Ref, which then gives null, instead
  // of a bare `this`.
  engine::Ref<EndGameShopCellView> self(this);
  AdsManager::Instance()->ShowRewardBasedVideo([self](bool watched) {
    EndGameShopCellView* cell = self.Get();
    // Checked again here because time has passed since the click: a cell that is gone or already
    // taken delivers nothing.
    if (cell == nullptr || cell->taken_) return;
    if (!watched) {
      if (engine::Button* ads = cell->btnAds.Get()) ads->SetInteractable(true);
      ShopPayment::Warn("Video ads is not ready yet.Please try again!");
      return;
    }
    AudioManager::Instance()->PlaySound("Pop_Random_Shop_Mo_Hop");
    // The cell's own transform stands in when the icon is gone, so Deliver gets a valid starting
    // point either way.
    engine::Transform* from = cell->imgItemIcon ? &cell->imgItemIcon->transform() : &cell->transform();
    ShopPayment::Deliver(cell->rewardID, cell->rewardCount, cell->location, from);
    if (engine::Button* ads = cell->btnAds.Get()) ads->gameObject().SetActive(false);
    cell->Taken();
  });
}

void EndGameShopCellView::Taken() {
  // Set before OnSelected runs, so a listener that asks this cell for taken() already gets true.
  taken_ = true;
  if (engine::GameObject* tick = objTick.Get()) tick->SetActive(true);
  if (OnSelected) OnSelected(*this);
}

}  // namespace game
