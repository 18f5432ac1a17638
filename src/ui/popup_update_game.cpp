/*
 * Shows the update notice in an optional or a forced form, chosen from the remote configuration at
 * each showing. That choice is kept in canClose_, which sets the text, the visibility of the close
 * button and whether Close does anything. Going to the store leaves the popup open in both forms.
 */
#include "ui/popup_update_game.hpp"

#include <spdlog/spdlog.h>

#include "config/config_data_manager.hpp"
#include "core/audio_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr const char* kOptional = "A newer version of Slowshot is out, with new levels and fixes.";
constexpr const char* kForced = "This version of Slowshot is too old to play. Please update to go on.";

// The remote "type_update": 1 is an optional update, anything else a forced one.
bool UpdateIsOptional() {
  // Without a remote the answer is false, so the update is treated as forced.
  const FirebaseRemote* remote = FirebaseAnalyticsManager::Instance()->remote.get();
  return remote != nullptr && remote->GetIntValue("type_update", 0) == 1;
}

}  // namespace

PopupUpdateGame* PopupUpdateGame::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupUpdateGame", {860, 700}, "Update available");
  auto* popup = shell.root->gameObject().AddComponent<PopupUpdateGame>();
  popup->root = &shell.card->gameObject();
  popup->txtDesc = PopupKit::MakeLabel(shell.card->transform(), "Desc", kOptional, {740, 260}, {0, 60}, 48,
                                       PopupKit::kCream, engine::FontStyle::Regular);
  popup->txtDesc->SetOverflow(engine::Label::Overflow::Wrap);
  popup->btnStore = PopupKit::MakeButton(shell.card->transform(), "BtnStore", "Update", PopupKit::Tone::Green,
                                         {460, 150}, {0, -200});
  engine::Button* close = PopupKit::MakeCloseButton(*shell.card);
  popup->objButtonClose = &close->gameObject();
  PopupKit::WireClose(engine::Ref<engine::Button>(close), popup);
  return popup;
}

void PopupUpdateGame::OnShow() {
  // Has to come first: the lines below and Close all depend on this value.
  canClose_ = UpdateIsOptional();
  // Set in both directions, so a button hidden by a forced showing returns for an optional one.
  if (engine::GameObject* close = objButtonClose.Get()) close->SetActive(canClose_);
  if (engine::Label* desc = txtDesc.Get()) desc->SetText(canClose_ ? kOptional : kForced);
  spdlog::info("update popup: {} update", canClose_ ? "optional" : "forced");
  PopupKit::Wire(btnStore, this, &PopupUpdateGame::OnGoStore);
  Popup::OnShow();
}

void PopupUpdateGame::Close() {
  // Returning before the base Close is what keeps a forced popup open. The flag starts false, so a
  // call before the first OnShow is refused too.
  if (!canClose_) {
    spdlog::info("update popup: a forced update cannot be closed");
    return;
  }
  Popup::Close();
}

void PopupUpdateGame::OnGoStore() {
  AudioManager::Instance()->PlaySound("Button_Click");
  ConfigDataManager::Instance()->GameConfig().OpenStorePage();
}

}  // namespace game
