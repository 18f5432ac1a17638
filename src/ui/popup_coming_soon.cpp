/*
 * Builds the end-of-content card and connects its two buttons, one that closes and one that leads
 * to the rating screen. Make lays out the card and stores the buttons, Awake ties them to their
 * handlers, and OnShow settles the rating button's visibility before the shared opening runs.
 */
#include "ui/popup_coming_soon.hpp"

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/popup_kit.hpp"
#include "ui/popup_manager.hpp"

namespace game {

PopupComingSoon* PopupComingSoon::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupComingSoon", {860, 700}, "Coming soon");
  auto* popup = shell.root->gameObject().AddComponent<PopupComingSoon>();
  popup->root = &shell.card->gameObject();
  PopupKit::MakeLabel(shell.card->transform(), "Desc",
                      "You have cleared every level there is.\nNew levels are on their way!", {760, 220}, {0, 70}, 48,
                      PopupKit::kCream, engine::FontStyle::Regular);
  popup->btnRateUs = PopupKit::MakeButton(shell.card->transform(), "BtnRateUs", "Rate us", PopupKit::Tone::Green,
                                          {480, 150}, {0, -200});
  popup->btnClose = PopupKit::MakeCloseButton(*shell.card);
  return popup;
}

void PopupComingSoon::Awake() {
  Popup::Awake();
  PopupKit::Wire(btnClose, this, &PopupComingSoon::OnCloseButton);
  PopupKit::Wire(btnRateUs, this, &PopupComingSoon::OnRateUs);
}

void PopupComingSoon::OnCloseButton() {
  AudioManager::Instance()->PlaySound("Button_Click");
  Close();
}

void PopupComingSoon::OnShow() {
  // Rating needs its own screen; without one the button would do nothing.
  if (engine::Button* b = btnRateUs.Get())
    b->gameObject().SetActive(PopupManager::IsRegistered(PopupID::PopupRateGame));
  // Runs last, so the popup opens with the rating button already shown or hidden. The check is
  // made at each showing, so a rating screen registered later is picked up.
  Popup::OnShow();
}

void PopupComingSoon::OnRateUs() {
  AudioManager::Instance()->PlaySound("Button_Click");
  PopupManager::Instance()->OpenPopup(PopupID::PopupRateGame);
  Close();
}

}  // namespace game
