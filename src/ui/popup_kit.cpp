/*
 * Assembles the shared pieces of the popups in code: rects, labels, buttons, icons and the dimmed
 * shell with its card. MakeRect is the base the other builders stand on, adding a child object
 * with a size and position that they then give components. MakeShell also registers the "Open" and
 * "Close" clips and returns the popup hidden, ready for its builder to fill the card. Buttons come
 * back without a listener, and WireClose gives one its closing action.
 */
#include "ui/popup_kit.hpp"

#include "core/audio_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_animation.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

constexpr float kOpenSeconds = 0.25f;
constexpr float kCloseSeconds = 0.2f;
// The card grows from this scale on opening and shrinks back to it on closing.
constexpr float kSmallScale = 0.8f;

// Darker and lighter shades of a button colour, for its gradient and rim.
Color Shade(Color c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; }
// Moves each channel the fraction f of its way to 1 and keeps alpha: 0.5 with f 0.18 becomes 0.59.
Color Tint(Color c, float f) {
  return Color{c.r + (1.0f - c.r) * f, c.g + (1.0f - c.g) * f, c.b + (1.0f - c.b) * f, c.a};
}

}  // namespace

Color PopupKit::ToneColor(Tone tone) {
  switch (tone) {
    case Tone::Green:
      return Color::FromHex(0x4CC36B);
    case Tone::Yellow:
      return Color::FromHex(0xF5C542);
    case Tone::Blue:
      return Color::FromHex(0x3A8DDE);
    case Tone::Red:
      return Color::FromHex(0xD8433B);
  }
  // Only a value with no case above gets here.
  return Color::White();
}

engine::RectTransform* PopupKit::MakeRect(engine::Transform& parent, const std::string& name, Vector2 size,
                                          Vector2 at) {
  auto* rect = GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

engine::Label* PopupKit::MakeLabel(engine::Transform& parent, const std::string& name, const std::string& text,
                                   Vector2 size, Vector2 at, float fontSize, Color color, engine::FontStyle style) {
  auto* label = MakeRect(parent, name, size, at)->gameObject().AddComponent<engine::Label>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetStyle(style);
  label->SetAlignment(engine::Label::Alignment::Center);
  label->SetOverflow(engine::Label::Overflow::Shrink);
  return label;
}

PopupKit::Shell PopupKit::MakeShell(engine::Transform& parent, const std::string& name, Vector2 cardSize,
                                    const std::string& title, Vector2 cardOffset) {
  Shell shell;
  shell.root = GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
  shell.root->Stretch();
  GameObject& root = shell.root->gameObject();
  // The backdrop dims the level and keeps taps from reaching it.
  root.AddComponent<engine::Image>()->SetColor(kInk.WithAlpha(0.62f));
  // Sits on the root, so a single alpha fades the backdrop and the card together.
  auto* fade = root.AddComponent<engine::CanvasGroup>();

  shell.card = MakeRect(root.transform(), "Card", cardSize, cardOffset);
  auto* panel = shell.card->gameObject().AddComponent<engine::Image>();
  panel->SetColor(kPanel);
  panel->SetCornerRadius(28);
  panel->SetOutline(Color::FromHex(0x3B4680), 4);
  panel->SetShadow(Color::FromHex(0x000000, 0.4f), {0, -16});
  // The lighter band behind the title.
  engine::RectTransform* band = MakeRect(shell.card->transform(), "TitleBand", {cardSize.x - 24.0f, 150.0f}, {});
  // Pins the band to the middle of the card's top edge. Being 24 narrower than the card and 12
  // below its top, it leaves an even margin of 12 at the top and both sides.
  band->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  band->SetPivot({0.5f, 1.0f});
  band->SetAnchoredPosition({0.0f, -12.0f});
  auto* bandImage = band->gameObject().AddComponent<engine::Image>();
  bandImage->SetColor(kPanelBand);
  bandImage->SetGradientTop(Tint(kPanelBand, 0.12f));
  bandImage->SetCornerRadius(20);
  bandImage->SetRaycastTarget(false);
  shell.title = MakeLabel(band->transform(), "Title", title, {cardSize.x - 200.0f, 110.0f}, {0, 0}, 78);
  shell.title->SetOutline(kInk);

  // The clips capture this raw pointer; the card is a child of the root, which also carries the
  // animation that holds the clips.
  engine::Transform* card = &shell.card->transform();
  auto* anim = root.AddComponent<engine::UiAnimation>();
  // Held as a Ref because the fade's callbacks run over later frames and must cope with a group
  // that has been destroyed meanwhile.
  const engine::Ref<engine::CanvasGroup> group(fade);
  const auto fadeTo = [group](float end, float seconds) {
    return engine::Tweens::To([group] { return group ? group->alpha() : 0.0f; },
                              [group](float a) {
                                if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(a);
                              },
                              end, seconds)
        .SetTarget(group->gameObject());
  };
  // Sets the starting alpha and scale itself, because an earlier close leaves the card small and
  // transparent and a first opening finds it at full size. The fade takes 0.2 s of the 0.25 s, so
  // the card is fully opaque while OutBack carries it slightly past full size and back.
  anim->AddClip("Open", [card, fade, fadeTo](engine::Sequence& timeline) {
    fade->SetAlpha(0.0f);
    card->SetLocalScale({kSmallScale, kSmallScale, 1.0f});
    timeline.Append(engine::Tweens::Scale(*card, 1.0f, kOpenSeconds).SetEase(engine::Ease::OutBack));
    timeline.Join(fadeTo(1.0f, kOpenSeconds * 0.8f));
  });
  // Sets no starting values: the fade reads the alpha of the moment, so a close that interrupts an
  // opening goes on from there without a jump.
  anim->AddClip("Close", [card, fadeTo](engine::Sequence& timeline) {
    timeline.Append(engine::Tweens::Scale(*card, kSmallScale, kCloseSeconds).SetEase(engine::Ease::InBack));
    timeline.Join(fadeTo(0.0f, kCloseSeconds));
  });
  // Popups wait hidden until opened; the popup's own Awake runs at its first showing, once its
  // builder has filled in its parts.
  root.SetActive(false);
  return shell;
}

engine::Button* PopupKit::MakeButton(engine::Transform& parent, const std::string& name, const std::string& text,
                                     Tone tone, Vector2 size, Vector2 at) {
  // Heights under 140 are raised before anything is derived from them, so the corner radius, play
  // mark and font size all follow the raised height. A caller stacking buttons must reckon with
  // 140, not with the smaller height it passed.
  if (size.y < 140.0f) size.y = 140.0f;
  engine::RectTransform* rect = MakeRect(parent, name, size, at);
  auto* face = rect->gameObject().AddComponent<engine::Image>();
  const Color base = ToneColor(tone);
  face->SetColor(Shade(base, 0.86f));
  face->SetGradientTop(Tint(base, 0.18f));
  // Half the height rounds the ends into full semicircles.
  face->SetCornerRadius(size.y * 0.5f);
  face->SetOutline(Shade(base, 0.55f), 5);
  face->SetShadow(Color::FromHex(0x000000, 0.35f), {0, -10});
  auto* button = rect->gameObject().AddComponent<engine::Button>();
  const Color ink = tone == Tone::Yellow ? Color::FromHex(0x3A2A05) : kCream;
  float textX = 0.0f;
  float textWidth = size.x - 60.0f;
  if (tone == Tone::Yellow) {
    // The play mark of a rewarded video: a dark disc with a triangle.
    const float d = size.y * 0.56f;
    // Leaves 34 units between the button's left edge and the disc. For a 400 by 140 button d is
    // 78.4 and x is -126.8, so the disc ends at -87.6.
    const float x = -size.x * 0.5f + d * 0.5f + 34.0f;
    auto* disc = MakeRect(rect->transform(), "Play", {d, d}, {x, 0})->gameObject().AddComponent<engine::Image>();
    disc->SetShape(engine::Image::Shape::Ellipse);
    disc->SetColor(Color::FromHex(0x3A2A05));
    disc->SetRaycastTarget(false);
    MakeLabel(disc->transform(), "Mark", "\u25B6", {d, d}, {d * 0.06f, 0}, d * 0.5f, base);
    // Moves and narrows the caption to clear the disc. In the same 400 by 140 button it is centred
    // at 49.2 and 241.6 wide, from -71.6 to 170: 16 units after the disc and 30 before the right
    // edge.
    textX = d * 0.5f + 10.0f;
    textWidth -= d + 20.0f;
  }
  // CaptionOf finds this label by its object name, so the two strings must stay the same.
  engine::Label* caption =
      MakeLabel(rect->transform(), "Caption", text, {textWidth, size.y - 30.0f}, {textX, 4}, size.y * 0.38f, ink);
  if (tone != Tone::Yellow) caption->SetOutline(Shade(base, 0.45f));
  return button;
}

void PopupKit::WireClose(const engine::Ref<engine::Button>& button, Popup* popup) {
  engine::Button* b = button.Get();
  if (b == nullptr) return;
  // Clearing first means a popup that wires its button at every showing still closes and clicks
  // once per tap. It also drops listeners added by anyone else, so extra ones must be added after
  // this call.
  b->onClick.RemoveAllListeners();
  engine::Ref<Popup> self(popup);
  b->onClick.AddListener([self] {
    AudioManager::Instance()->PlaySound("Button_Click");
    if (Popup* p = self.Get()) p->Close();
  });
}

// Looks at direct children only and compares names. The result is null for a button without such a
// child, for example one from MakeCloseButton, whose label is named "X", so callers must check it.
engine::Label* PopupKit::CaptionOf(engine::Button& button) {
  for (engine::Transform* child : button.transform().children())
    if (child->gameObject().name() == "Caption") return child->gameObject().GetComponent<engine::Label>();
  return nullptr;
}

engine::Button* PopupKit::MakeCloseButton(engine::RectTransform& card) {
  engine::RectTransform* rect = MakeRect(card.transform(), "Close", {140, 140}, {});
  // Both anchors sit on the card's top right corner, so the button stays there for any card size.
  rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  rect->SetAnchoredPosition({-30.0f, -30.0f});
  auto* face = rect->gameObject().AddComponent<engine::Image>();
  face->SetShape(engine::Image::Shape::Ellipse);
  face->SetColor(Color::FromHex(0xC23A33));
  face->SetGradientTop(Color::FromHex(0xE8645C));
  face->SetOutline(Color::FromHex(0x7A1F1B), 5);
  MakeLabel(rect->transform(), "X", "\u2715", {100, 100}, {0, 2}, 64, kCream);
  return rect->gameObject().AddComponent<engine::Button>();
}

ItemIcon* PopupKit::MakeIcon(engine::Transform& parent, const std::string& name, ItemID item, Vector2 size,
                             Vector2 at) {
  auto* icon = MakeRect(parent, name, size, at)->gameObject().AddComponent<ItemIcon>();
  icon->SetItem(item);
  return icon;
}

}  // namespace game
