/*
 * Builds a message box whose title and text are filled in separately from showing it, and closes
 * it from its OK button.
 */
#include "ui/popup_warning.hpp"

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/popup_kit.hpp"

namespace game {

PopupWarning* PopupWarning::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupWarning", {860, 640}, "Warning");
  auto* popup = shell.root->gameObject().AddComponent<PopupWarning>();
  popup->root = &shell.card->gameObject();
  // Keeps the shell's own title label, so OnSetText can replace the default heading.
  popup->txtTitle = shell.title;
  engine::Label* desc = PopupKit::MakeLabel(shell.card->transform(), "Desc", "", {740, 250}, {0, 40}, 50,
                                            PopupKit::kCream, engine::FontStyle::Regular);
  // Messages vary in length; wrapping breaks long ones into lines within the 740 wide label.
  desc->SetOverflow(engine::Label::Overflow::Wrap);
  popup->txtDesc = desc;
  popup->btnClose =
      PopupKit::MakeButton(shell.card->transform(), "BtnOk", "OK", PopupKit::Tone::Blue, {400, 150}, {0, -200});
  return popup;
}

// The text comes first and the title second; both are strings, so swapped arguments would still
// compile.
void PopupWarning::OnSetText(const std::string& desc, const std::string& title) {
  if (engine::Label* t = txtTitle.Get()) t->SetText(title);
  if (engine::Label* d = txtDesc.Get()) d->SetText(desc);
}

void PopupWarning::OnShow() {
  Popup::OnShow();
  PopupKit::Wire(btnClose, this, &PopupWarning::OnOk);
}

void PopupWarning::OnOk() {
  AudioManager::Instance()->PlaySound("Button_Click");
  Close();
}

}  // namespace game
