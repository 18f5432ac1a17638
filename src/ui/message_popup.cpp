/*
 * Assembles one-button message cards and registers a factory for each under its popup id. A
 * factory calls Make with its texts when it is run, and OnShow connects the button.
 */
#include "ui/message_popup.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/popup_kit.hpp"
#include "ui/popup_manager.hpp"

namespace game {

MessagePopup* MessagePopup::Make(engine::Transform& parent, const std::string& name, const std::string& titleText,
                                 const std::string& messageText, const std::string& buttonText) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, name, {860, 660}, titleText);
  auto* popup = shell.root->gameObject().AddComponent<MessagePopup>();
  // The component sits on the shell's outer object, while root points at the card inside it.
  popup->root = &shell.card->gameObject();
  popup->title = shell.title;
  popup->message = PopupKit::MakeLabel(shell.card->transform(), "Message", messageText, {740, 260}, {0, 40}, 48,
                                       PopupKit::kCream, engine::FontStyle::Regular);
  popup->message->SetOverflow(engine::Label::Overflow::Wrap);
  popup->button =
      PopupKit::MakeButton(shell.card->transform(), "Button", buttonText, PopupKit::Tone::Blue, {420, 150}, {0, -200});
  return popup;
}

// The close action is connected before the base class runs its own showing steps.
void MessagePopup::OnShow() {
  PopupKit::WireClose(button, this);
  Popup::OnShow();
}

void MessagePopup::RegisterAll() {
  struct Text {
    PopupID id;
    const char* title;
    const char* message;
    const char* button;
  };
  static const Text kTexts[] = {
      {PopupID::PopupEditor, "Developer panel", "Developer mode is on. Close this panel to start the game.", "Close"},
      {PopupID::PopupUpdateGame, "Update available", "A newer version of Slowshot is out, with new levels and fixes.",
       "Later"},
  };
  for (const Text& t : kTexts) {
    // The entry is captured by value, so the factory doesn't depend on the loop variable. Its
    // character pointers refer to string literals, which live as long as the program.
    PopupManager::RegisterPopup(t.id, [t](engine::Transform& parent) -> Popup* {
      return Make(parent, PopupIDName(t.id), t.title, t.message, t.button);
    });
  }
}

}  // namespace game
