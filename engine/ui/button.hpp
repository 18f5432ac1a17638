#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/core/listener_list.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace engine {

// A tappable UI element. A click is the primary pointer going down and coming up over this
// button, where "over" means the topmost raycast target under the pointer belongs to it: that
// graphic's nearest active and enabled Button (on its object or above) is this one. So a button
// under another UI element, or a child button, takes no click. Clicks fire from Update.
//
// Looks: while held with the pointer over it, the button's object draws slightly smaller
// (pressedScale, eased in unscaled time, drawing only) and its target graphic, with everything
// below it, is tinted pressedTint; a button that is not interactable takes no clicks and draws
// with disabledTint (dimmed).
class Button : public Component {
 public:
  static constexpr float kPressedScale = 0.94f;
  // Seconds the press scale takes to go all the way in or out.
  static constexpr float kPressSeconds = 0.06f;

  // Called once per click.
  ListenerList<> onClick;

  bool interactable() const { return interactable_; }
  // Not interactable: no clicks, a press in progress is dropped, drawn dimmed.
  void SetInteractable(bool value);
  // The graphic the state tints apply to; defaults to the UiGraphic on this object. May be empty.
  UiGraphic* targetGraphic() const { return target_.Get(); }
  void SetTargetGraphic(UiGraphic* graphic);
  // Tints for the three looks (multiplied into the target graphic and what is drawn below it).
  void SetTints(Color normal, Color pressed, Color disabled);
  float pressedScale() const { return pressedScale_; }
  void SetPressedScale(float scale) { pressedScale_ = scale; }

  // True while the pointer that went down on this button is held over it.
  bool isPressed() const { return pressed_ && over_; }
  // True when the topmost raycast target under `pixel` belongs to this button.
  bool IsHitBy(Vector2 pixel) const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void ApplyLook();

  Ref<UiGraphic> target_;
  bool targetChosen_ = false;
  bool interactable_ = true;
  bool pressed_ = false;
  bool over_ = false;
  float pressedScale_ = kPressedScale;
  float scale_ = 1.0f;
  Color normalTint_ = Color::White();
  Color pressedTint_{0.85f, 0.85f, 0.85f, 1.0f};
  Color disabledTint_{0.55f, 0.55f, 0.58f, 0.75f};
};

}  // namespace engine
