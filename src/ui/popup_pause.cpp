#include "ui/popup_pause.hpp"

#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

using State = GameManager::GameState;

void ResumeIfPaused() {
  GameManager* level = GameManager::Existing();
  if (level == nullptr) return;
  if (level->State() == State::Pause) level->ChangeState(State::Running);
}

}  // namespace

PopupPause* PopupPause::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupPause", {800, 700}, "Paused");
  auto* popup = shell.root->gameObject().AddComponent<PopupPause>();
  popup->root = &shell.card->gameObject();
  popup->btnResume =
      PopupKit::MakeButton(shell.card->transform(), "BtnResume", "Resume", PopupKit::Tone::Green, {560, 170}, {0, 20});
  popup->btnHome =
      PopupKit::MakeButton(shell.card->transform(), "BtnHome", "Home", PopupKit::Tone::Blue, {560, 150}, {0, -190});
  return popup;
}

void PopupPause::OnShow() {
  Popup::OnShow();
  PopupKit::Wire(btnHome, this, &PopupPause::OnHome);
  PopupKit::Wire(btnResume, this, &PopupPause::OnResume);
  // A pause opened by the menu's button and closed by the back key would otherwise leave the
  // level frozen for good: whatever closes this screen, a level still paused runs again.
  onClose.AddListener(ResumeIfPaused);
}

void PopupPause::OnHome() {
  AudioManager::Instance()->PlaySound("Button_Click");
  Close();
  if (GameManager* level = GameManager::Existing()) level->Reload();
}

void PopupPause::OnResume() {
  AudioManager::Instance()->PlaySound("Button_Click");
  Close();
  ResumeIfPaused();
}

}  // namespace game
