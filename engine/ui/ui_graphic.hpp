#pragma once

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/ui_draw_context.hpp"

namespace engine {

// Base of everything a canvas draws (Image, Label). The canvas walks its hierarchy in child
// order and asks each active and enabled UiGraphic to draw into its rect; later siblings draw
// on top. Needs a Canvas above it to be drawn or hit.
class UiGraphic : public Component {
 public:
  // The graphic's own colour (alpha included).
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Whether the pointer test sees this graphic (a fully transparent target still catches taps).
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  // Colour multiplier for state looks (set by a Button on its target graphic); it applies to
  // this graphic and everything drawn below it in the hierarchy.
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color c) { stateTint_ = c; }

  // Adds this frame's triangles and text to `context`, already set to this element.
  virtual void Populate(UiDrawContext& context) = 0;

 protected:
  explicit UiGraphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

 private:
  Color color_ = Color::White();
  Color stateTint_ = Color::White();
  bool raycastTarget_;
};

}  // namespace engine
