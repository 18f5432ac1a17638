#pragma once

#include <string>

#include "engine/tween/tween.hpp"

namespace engine {

class Image;
class Label;
class RectTransform;

// Tweens of UI elements, each bound to its element (it dies silently with it). Same rules as
// Tweens: from the value at the start to the end over `duration` seconds, out-quad by default.
class UiTweens {
 public:
  // The shown fraction of a Filled image (0 to 1).
  static Tween Fill(Image& image, float amount, float duration);
  // The label's text turns into `text` character by character.
  static Tween Text(Label& label, std::string text, float duration);
  // The label counts in whole numbers from `from` to `to`, each written after `prefix` ("+250").
  static Tween Count(Label& label, int from, int to, float duration, std::string prefix = {});
  // The x of the element's anchored position, in canvas units (SetSnapping for whole units).
  static Tween AnchorPosX(RectTransform& rect, float x, float duration);
};

}  // namespace engine
