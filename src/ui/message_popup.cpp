#include "ui/message_popup.hpp"

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/popup_manager.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

engine::RectTransform* MakeRect(const char* name, engine::Transform& parent, Vector2 size, Vector2 position) {
  auto* rect = GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

engine::Label* MakeLabel(engine::Transform& parent, const char* name, const std::string& text, Vector2 size,
                         Vector2 position, float fontSize, Color color, engine::FontStyle style) {
  auto* label = MakeRect(name, parent, size, position)->gameObject().AddComponent<engine::Label>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetStyle(style);
  label->SetAlignment(engine::Label::Alignment::Center);
  label->SetOverflow(engine::Label::Overflow::Wrap);
  return label;
}

}  // namespace

MessagePopup* MessagePopup::Make(engine::Transform& parent, const std::string& name, const std::string& titleText,
                                 const std::string& messageText, const std::string& buttonText) {
  // A dimmed screen behind the card also keeps taps from reaching the level.
  auto* root = GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
  root->Stretch();
  root->gameObject().AddComponent<engine::Image>()->SetColor(Color::FromHex(0x0B0E1E).WithAlpha(0.6f));
  auto* popup = root->gameObject().AddComponent<MessagePopup>();

  engine::Image* card = MakeRect("Card", root->transform(), {860, 620}, {0, 40})->gameObject().AddComponent<engine::Image>();
  card->SetColor(Color::FromHex(0xF4EDE1));
  card->SetCornerRadius(48);
  card->SetShadow(Color::FromHex(0x000000).WithAlpha(0.35f), {0, -14});
  engine::Transform& face = card->transform();
  popup->title = MakeLabel(face, "Title", titleText, {760, 110}, {0, 210}, 72, Color::FromHex(0x2B2F77),
                           engine::FontStyle::Bold);
  popup->title->SetOverflow(engine::Label::Overflow::Shrink);
  popup->message = MakeLabel(face, "Message", messageText, {740, 260}, {0, 40}, 48, Color::FromHex(0x3A3550),
                             engine::FontStyle::Regular);

  auto* buttonFace = MakeRect("Button", face, {420, 130}, {0, -200})->gameObject().AddComponent<engine::Image>();
  buttonFace->SetColor(Color::FromHex(0xF5A524));
  buttonFace->SetCornerRadius(65);
  popup->button = buttonFace->gameObject().AddComponent<engine::Button>();
  MakeLabel(buttonFace->transform(), "Text", buttonText, {400, 110}, {0, 0}, 56, Color::FromHex(0x2A1A05),
            engine::FontStyle::Bold);
  return popup;
}

void MessagePopup::OnShow() {
  if (engine::Button* b = button.Get()) {
    b->onClick.RemoveAllListeners();
    engine::Ref<MessagePopup> self(this);
    b->onClick.AddListener([self] {
      AudioManager::Instance()->PlaySound("Button_Click");
      if (MessagePopup* popup = self.Get()) popup->Close();
    });
  }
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
      {PopupID::PopupEditor, "Developer panel",
       "Developer mode is on. Close this panel to start the game.", "Close"},
      {PopupID::PopupUpdateGame, "Update available",
       "A newer version of Slowshot is out, with new levels and fixes.", "Later"},
      {PopupID::PopupComingSoon, "Coming soon",
       "You have cleared every level there is. New levels are on their way!", "OK"},
  };
  for (const Text& t : kTexts) {
    PopupManager::RegisterPopup(t.id, [t](engine::Transform& parent) -> Popup* {
      return Make(parent, PopupIDName(t.id), t.title, t.message, t.button);
    });
  }
}

}  // namespace game
