#pragma once

#include "engine/core/component.hpp"

namespace engine {

// Fades a whole piece of UI at once: the canvas multiplies the alpha of this object's graphics
// and of everything below it by `alpha`. With blocksRaycasts off, nothing below it catches taps.
class CanvasGroup : public Component {
 public:
  // 0 (invisible) to 1 (as drawn); clamped. NaN is refused and leaves the value unchanged.
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  // Whether the graphics below take part in the pointer test (default true).
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }

 private:
  float alpha_ = 1.0f;
  bool blocksRaycasts_ = true;
};

}  // namespace engine
