#include "engine/ui/button.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_profile.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_input.hpp"

namespace engine {

void Button::Awake() { ApplyLook(); }

void Button::SetTargetGraphic(UiGraphic* graphic) {
  if (UiGraphic* old = target_.Get(); old != nullptr && old != graphic) old->SetStateTint(Color::White());
  target_ = graphic;
  targetChosen_ = true;
  ApplyLook();
}

void Button::SetInteractable(bool value) {
  interactable_ = value;
  if (!value) pressed_ = false;
  ApplyLook();
}

void Button::SetTints(Color normal, Color pressed, Color disabled) {
  normalTint_ = normal;
  pressedTint_ = pressed;
  disabledTint_ = disabled;
  ApplyLook();
}

bool Button::IsHitBy(Vector2 pixel) const {
  const UiGraphic* hit = UiInput::Raycast(pixel);
  if (hit == nullptr) return false;
  // The nearest live button above the hit graphic is the one that takes the pointer.
  for (const Transform* t = &hit->transform(); t != nullptr; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      const auto* button = dynamic_cast<const Button*>(component.get());
      if (button != nullptr && button->isActiveAndEnabled()) return button == this;
    }
  }
  return false;
}

void Button::Update() {
  const FrameSectionScope measured(FrameSection::Ui);
  if (interactable_) {
    const Vector2 at = UiInput::PointerPosition();
    if (UiInput::PointerDown() && IsHitBy(at)) pressed_ = true;
    if (pressed_) {
      over_ = IsHitBy(at);
      if (UiInput::PointerUp()) {
        pressed_ = false;
        if (over_) onClick.Invoke();
      } else if (!UiInput::PointerHeld()) {
        pressed_ = false;  // the touch was cancelled
      }
    }
  }
  // The listeners may have switched this button off or deactivated it; then OnDisable has reset it.
  if (!isActiveAndEnabled()) return;
  const float target = isPressed() ? pressedScale_ : 1.0f;
  const float step = std::fabs(1.0f - pressedScale_) * Time::unscaledDeltaTime() / kPressSeconds;
  scale_ = scale_ < target ? std::min(target, scale_ + step) : std::max(target, scale_ - step);
  if (auto* rect = GetComponent<RectTransform>()) rect->SetFeedbackScale(scale_);
  ApplyLook();
}

void Button::OnDisable() {
  pressed_ = false;
  over_ = false;
  scale_ = 1.0f;
  if (auto* rect = GetComponent<RectTransform>()) rect->SetFeedbackScale(1.0f);
  ApplyLook();
}

void Button::ApplyLook() {
  // The default target is looked up late, so the graphic may be added after the button.
  if (!targetChosen_ && !target_) target_ = GetComponent<UiGraphic>();
  UiGraphic* target = target_.Get();
  if (target == nullptr) return;
  target->SetStateTint(!interactable_ ? disabledTint_ : isPressed() ? pressedTint_ : normalTint_);
}

}  // namespace engine
