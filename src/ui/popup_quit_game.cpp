/*
 * Asks the player to confirm leaving the game. Make builds the card once, and OnShow connects the
 * buttons at each showing: Quit ends the application, while the other two just close the popup.
 */
#include "ui/popup_quit_game.hpp"

#include <spdlog/spdlog.h>

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/application.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/popup_kit.hpp"

namespace game {

// Both buttons are 340 wide and sit 190 either side of the centre, so they cover -360 to -20 and
// 20 to 360. That leaves 40 between them and 70 to each edge of the 860 card.
PopupQuitGame* PopupQuitGame::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupQuitGame", {860, 640}, "Quit?");
  auto* popup = shell.root->gameObject().AddComponent<PopupQuitGame>();
  popup->root = &shell.card->gameObject();
  PopupKit::MakeLabel(shell.card->transform(), "Desc", "Leave the game now?\nYour progress is saved.", {740, 200},
                      {0, 60}, 52, PopupKit::kCream, engine::FontStyle::Regular);
  popup->btnCancel = PopupKit::MakeButton(shell.card->transform(), "BtnCancel", "Stay", PopupKit::Tone::Green,
                                          {340, 150}, {-190, -190});
  popup->btnQuit =
      PopupKit::MakeButton(shell.card->transform(), "BtnQuit", "Quit", PopupKit::Tone::Red, {340, 150}, {190, -190});
  popup->btnClose = PopupKit::MakeCloseButton(*shell.card);
  return popup;
}

void PopupQuitGame::OnShow() {
  Popup::OnShow();
  PopupKit::Wire(btnQuit, this, &PopupQuitGame::OnQuit);
  PopupKit::Wire(btnCancel, this, &PopupQuitGame::OnStay);
  // The corner X means the same as Stay, so dismissing the question never quits.
  PopupKit::Wire(btnClose, this, &PopupQuitGame::OnStay);
}

void PopupQuitGame::OnStay() {
  AudioManager::Instance()->PlaySound("Button_Click");
  Close();
}

void PopupQuitGame::OnQuit() {
  AudioManager::Instance()->PlaySound("Button_Click");
  spdlog::info("quit asked from the menu");
  // The popup isn't closed first; it stays up until the application ends.
  engine::Application::Quit();
}

}  // namespace game
