/*
 * Wraps the general factories of Tweens for UI elements: each closure captures its element by
 * reference, and SetTarget on the returned handle then binds the tween to that element, since
 * those factories are given no target themselves.
 */
#include "engine/tween/ui_tweens.hpp"

#include <string>

#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

Tween UiTweens::Fill(Image& image, float amount, float duration) {
  return Tweens::To([&image] { return image.fillAmount(); }, [&image](float f) { image.SetFillAmount(f); }, amount,
                    duration)
      .SetTarget(image);
}

Tween UiTweens::Text(Label& label, std::string text, float duration) {
  return Tweens::Text([&label] { return label.text(); }, [&label](std::string_view s) { label.SetText(s); },
                      std::move(text), duration)
      .SetTarget(label);
}

Tween UiTweens::Count(Label& label, int from, int to, float duration, std::string prefix) {
  // `text` lives in the closure and keeps its capacity between calls, so later numbers seldom need
  // a new allocation. The prefix goes before any sign: "+" with 250 reads "+250", but with -5 it
  // reads "+-5".
  return Tweens::CountTo(
             [&label, prefix = std::move(prefix), text = std::string{}](int n) mutable {
               text.assign(prefix);
               text.append(std::to_string(n));
               label.SetText(text);
             },
             from, to, duration)
      .SetTarget(label);
}

Tween UiTweens::AnchorPosX(RectTransform& rect, float x, float duration) {
  return Tweens::To([&rect] { return rect.anchoredPosition().x; },
                    [&rect](float v) {
                      // y is read again at each write, so other code can move the element
                      // vertically while this runs.
                      rect.SetAnchoredPosition({v, rect.anchoredPosition().y});
                    },
                    x, duration)
      .SetTarget(rect);
}

}  // namespace engine
