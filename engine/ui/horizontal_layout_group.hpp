#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/ui_padding.hpp"

namespace engine {

class RectTransform;

// Lines up the active children of its object that have a RectTransform, left to right in child
// order, inside its own rect less the padding, `spacing` canvas units apart. Each child keeps
// its size (its rect before its own scale, so a pulsing child does not push its neighbours);
// only its anchored position is written. The row sits in the free space as childAlignment
// says, and each child sits vertically in the padded rect the same way. With controlWidth the
// group's own width becomes the row's width plus the left and right padding.
//
// It lays out every LateUpdate (after game code has sized things in Update, before drawing),
// and at once on LayoutNow. It needs a RectTransform on its object; without one it does nothing.
class HorizontalLayoutGroup : public Component {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  // Canvas units between neighbouring children (negative overlaps them); non-finite is refused.
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  // Insets from the group's edges.
  const UiPadding& padding() const { return padding_; }
  void SetPadding(const UiPadding& padding) { padding_ = padding; }
  // Where the row sits horizontally and where each child sits vertically.
  Alignment childAlignment() const { return alignment_; }
  void SetChildAlignment(Alignment alignment) { alignment_ = alignment; }
  // Whether the group sizes its own width to the row (off by default).
  bool controlWidth() const { return controlWidth_; }
  void SetControlWidth(bool value) { controlWidth_ = value; }

  // The row's width: children, spacing between them and the left and right padding.
  float PreferredWidth() const;
  // Positions the children (and, with controlWidth, sizes the group) now.
  void LayoutNow();

  void LateUpdate() override;

 private:
  // Children that take part: active, with a RectTransform; calls `visit` for each in order.
  template <class Visit>
  void ForEachChild(Visit&& visit) const;

  float spacing_ = 0.0f;
  UiPadding padding_;
  Alignment alignment_ = Alignment::UpperLeft;
  bool controlWidth_ = false;
};

}  // namespace engine
