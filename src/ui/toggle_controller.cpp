/*
 * Builds a switch out of a track, an on mark and a handle, and animates it by a progress value. A
 * tap only raises a flag; Update then advances the progress each frame, flips the state at the end
 * and calls the listener. Show is the one place that turns state and progress into position,
 * colour and opacity, so Init and Update both draw through it.
 */
#include "ui/toggle_controller.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "ui/popup_kit.hpp"

namespace game {

using engine::Color;

namespace {

constexpr Color kTrackOff = Color::FromHex(0x4A5078);
constexpr Color kTrackOn = Color::FromHex(0x4CC36B);

Color Mix(Color a, Color b, float f) {
  return Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace

ToggleController* ToggleController::Make(engine::Transform& parent, const std::string& name, engine::Vector2 size,
                                         engine::Vector2 at) {
  engine::RectTransform* track = PopupKit::MakeRect(parent, name, size, at);
  auto* toggle = track->gameObject().AddComponent<ToggleController>();
  toggle->toggle = track;
  auto* bg = track->gameObject().AddComponent<engine::Image>();
  bg->SetCornerRadius(size.y / 2.0f);
  bg->SetColor(kTrackOff);
  bg->SetOutline(Color::FromHex(0x0B0E1E, 0.6f), 4);
  toggle->toggleBgImage = bg;
  toggle->button = track->gameObject().AddComponent<engine::Button>();
  toggle->button->SetTargetGraphic(bg);

  // The on mark: a small light bar on the track's left half, seen only when on.
  const float knob = size.y - 2.0f * toggle->handleOffset;
  engine::RectTransform* mark =
      PopupKit::MakeRect(track->transform(), "OnIcon", {knob * 0.12f, knob * 0.5f}, {-size.x / 4.0f, 0.0f});
  auto* markImage = mark->gameObject().AddComponent<engine::Image>();
  markImage->SetCornerRadius(knob * 0.06f);
  markImage->SetColor(PopupKit::kCream);
  toggle->onIcon = markImage;

  engine::RectTransform* knobRect = PopupKit::MakeRect(track->transform(), "Handle", {knob, knob}, {0.0f, 0.0f});
  auto* knobImage = knobRect->gameObject().AddComponent<engine::Image>();
  knobImage->SetShape(engine::Image::Shape::Ellipse);
  knobImage->SetColor(PopupKit::kCream);
  knobImage->SetShadow(Color::FromHex(0x000000, 0.35f), {0.0f, -4.0f});
  toggle->handle = &knobRect->gameObject();
  toggle->handleTransform = knobRect;
  toggle->handleSize = knob;
  // A 160 by 80 track with an offset of 8 has a handle of 80 - 16 = 64, so it rests at 80 - 32 - 8
  // = 40 when on and at -40 when off.
  toggle->onPosX = size.x / 2.0f - knob / 2.0f - toggle->handleOffset;
  toggle->offPosX = -toggle->onPosX;

  // The listener holds a Ref and checks it, so a tap does nothing once the component is gone.
  engine::Ref<ToggleController> self(toggle);
  toggle->button->onClick.AddListener([self] {
    if (ToggleController* s = self.Get()) s->Switching();
  });
  // The handle was made at the track's centre and the mark opaque; this moves one to the off side
  // and hides the other.
  toggle->Init(false);
  return toggle;
}

void ToggleController::Init(bool on) {
  isOn = on;
  switching = false;
  t = 0.0f;
  Show(0.0f);
}

void ToggleController::Switching() { switching = true; }

void ToggleController::Update() {
  if (!switching) return;
  // At speed 6 and 60 frames a second the progress grows by 0.1 a frame.
  t += speed * engine::Time::unscaledDeltaTime();
  if (t <= 1.0f) {
    Show(t);
    return;
  }
  // The slide is closed and the state flipped before the callback runs, so a listener that calls
  // Init or Switching is not overwritten afterwards.
  switching = false;
  t = 0.0f;
  isOn = !isOn;
  // Progress 0 of the new state looks the same as progress 1 of the old one, so the flip causes no
  // jump.
  Show(0.0f);
  if (OnSwitched) OnSwitched(isOn);
}

void ToggleController::Show(float progress) {
  // How far on the switch looks: 1 at the on side, 0 at the off side.
  const float on = isOn ? 1.0f - progress : progress;
  if (engine::RectTransform* h = handleTransform.Get()) h->SetAnchoredPosition({offPosX + (onPosX - offPosX) * on, 0.0f});
  if (engine::Image* bg = toggleBgImage.Get()) bg->SetColor(Mix(kTrackOff, kTrackOn, on));
  if (engine::Image* mark = onIcon.Get()) {
    Color c = mark->color();
    c.a = on;
    mark->SetColor(c);
  }
}

}  // namespace game
