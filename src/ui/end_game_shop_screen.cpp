/*
 * Builds the frame shared by the end-of-level shops and runs a screen from switch-on to
 * switch-off. The object's active state drives it all: OnEnable wires the close button and starts
 * the banner routine, and OnDisable sends the chest to its End. The close button and the back key
 * both go through OnClose, which just clicks and switches the object off.
 */
#include "ui/end_game_shop_screen.hpp"

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/input.hpp"
#include "engine/ui/image.hpp"
#include "level/end_game_shop_anim.hpp"
#include "services/ads_manager.hpp"
#include "ui/ad_card_screen.hpp"
#include "ui/popup_kit.hpp"
#include "ui/popup_manager.hpp"

namespace game {

EndGameShopScreen::Frame EndGameShopScreen::MakeFrame(engine::Transform& parent, const std::string& name,
                                                      const std::string& title, engine::Vector2 cardSize) {
  auto* root = engine::GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
  root->Stretch();
  // Dims the level a little (the chest stays in sight above the card) and keeps taps from it.
  root->gameObject().AddComponent<engine::Image>()->SetColor(PopupKit::kInk.WithAlpha(0.45f));
  engine::RectTransform* card = PopupKit::MakeRect(root->transform(), "Card", cardSize, {0.0f, -170.0f});
  auto* panel = card->gameObject().AddComponent<engine::Image>();
  panel->SetColor(PopupKit::kPanel);
  panel->SetCornerRadius(28);
  panel->SetOutline(engine::Color::FromHex(0x3B4680), 4);
  panel->SetShadow(engine::Color::FromHex(0x000000, 0.4f), {0, -16});
  // With a card 1200 high the band sits at y 518. Half its own height brings that to 588, 12 short
  // of the card's 600, the same margin the 24 off the width leaves at each side.
  engine::RectTransform* band = PopupKit::MakeRect(card->transform(), "TitleBand", {cardSize.x - 24.0f, 140.0f},
                                                   {0.0f, cardSize.y * 0.5f - 82.0f});
  auto* bandImage = band->gameObject().AddComponent<engine::Image>();
  bandImage->SetColor(PopupKit::kPanelBand);
  bandImage->SetCornerRadius(20);
  bandImage->SetRaycastTarget(false);
  PopupKit::MakeLabel(band->transform(), "Title", title, {cardSize.x - 120.0f, 100.0f}, {0, 0}, 72)
      ->SetOutline(PopupKit::kInk);
  engine::Button* close = PopupKit::MakeButton(card->transform(), "BtnClose", "No, thanks", PopupKit::Tone::Blue,
                                               {420, 140}, {0.0f, -cardSize.y * 0.5f + 110.0f});
  // Left off so that MakeScreen can add the component and hand it its parts before the screen is
  // first switched on.
  root->gameObject().SetActive(false);
  return {root, card, close};
}

void EndGameShopScreen::OnEnable() {
  PopupKit::Wire(btnClose, this, &EndGameShopScreen::OnClose);
  // Puts back the caption that ShowDone may have changed the last time the screen was on.
  if (engine::Label* text = txtClose.Get()) text->SetText("No, thanks");
  StartCoroutine(HideBanner());
}

void EndGameShopScreen::OnDisable() {
  // Tied to switching off rather than to the button, so the chest also ends when other code
  // switches the screen off.
  if (EndGameShopAnim* chest = shopAnim.Get()) chest->PlayEnd();
}

void EndGameShopScreen::Update() {
  // An advert card on top keeps the back key for itself.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || AdCardScreen::IsUp()) return;
  // A popup still up this frame (even one closing on this very key) keeps the key.
  if (PopupManager::HasInstance() && PopupManager::Instance()->hasPopup()) return;
  OnClose();
}

void EndGameShopScreen::OnClose() {
  AudioManager::Instance()->PlaySound("Button_Click");
  gameObject().SetActive(false);
}

void EndGameShopScreen::ShowDone() {
  if (engine::Label* text = txtClose.Get()) text->SetText("I'm Done!");
}

// Hides the banner first and waits after, so the banner doesn't stay for the first second.
// OnEnable starts a new run each time.
engine::Routine EndGameShopScreen::HideBanner() {
  // Stops by itself when the screen is switched off (routines end with their host's object).
  while (true) {
    AdsManager::Instance()->OnHideBanner();
    co_await engine::WaitForSeconds{kBannerHideSeconds};
  }
}

}  // namespace game
