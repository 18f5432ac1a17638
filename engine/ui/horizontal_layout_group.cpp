/*
 * Places children in a row by writing their anchored positions and, if asked, sizes the group to
 * that row. LayoutNow settles the group's own width first, because the free space and any
 * stretched child depend on it, then moves x along the children. Measuring and placing share
 * ForEachChild and Unmoved, so both use the same children and the same way of sizing them.
 */
#include "engine/ui/horizontal_layout_group.hpp"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/frame_profile.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// The fraction of the free space left of (or below) the children for each alignment.
float ColumnFraction(HorizontalLayoutGroup::Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float RowFraction(HorizontalLayoutGroup::Alignment a) {
  return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

// Where `child` would sit inside `parentRect` with no anchored position of its own.
RectTransform::Placement Unmoved(const RectTransform& child, const UiRect& parentRect) {
  return RectTransform::Layout(parentRect, child.anchorMin(), child.anchorMax(), child.pivot(), child.sizeDelta(), {});
}

}  // namespace

void HorizontalLayoutGroup::SetSpacing(float spacing) {
  if (!std::isfinite(spacing)) {
    spdlog::warn("HorizontalLayoutGroup on {}: spacing {} refused", gameObject().name(), spacing);
    return;
  }
  spacing_ = spacing;
}

template <class Visit>
void HorizontalLayoutGroup::ForEachChild(Visit&& visit) const {
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    // A child awaiting destruction gives up its place at once, though it is still in the child
    // list.
    if (!object.activeSelf() || object.destroyRequested()) continue;
    if (auto* rect = object.GetComponent<RectTransform>()) visit(*rect);
  }
}

float HorizontalLayoutGroup::PreferredWidth() const {
  const auto* own = GetComponent<RectTransform>();
  if (own == nullptr) return 0.0f;
  const UiRect groupRect = own->rect();
  float width = padding_.left + padding_.right;
  int count = 0;
  ForEachChild([&](const RectTransform& child) {
    width += Unmoved(child, groupRect).rect.Width();
    ++count;
  });
  // Padding 10 + 10, three children of 100 and spacing 20 make 20 + 300 + 40 = 360.
  if (count > 1) width += spacing_ * static_cast<float>(count - 1);
  return width;
}

void HorizontalLayoutGroup::LayoutNow() {
  auto* own = GetComponent<RectTransform>();
  if (own == nullptr) return;
  if (controlWidth_) {
    // The anchors' share of the parent's width is part of the width already; sizeDelta is the rest.
    const Transform* parent = transform().parent();
    const float parentWidth = parent != nullptr ? RectTransform::Resolve(*parent).rect.Width() : 0.0f;
    const float anchorWidth = parentWidth * (own->anchorMax().x - own->anchorMin().x);
    const Vector2 size = own->sizeDelta();
    // With a parent 1000 wide and anchors 0.25 to 0.75, the anchors give 500; a row of 360 then
    // needs a sizeDelta.x of -140.
    own->SetSizeDelta({PreferredWidth() - anchorWidth, size.y});
  }
  const UiRect groupRect = own->rect();
  // Negative when the row is too wide: it then spills right, both ways or left, following the
  // alignment.
  const float freeWidth = groupRect.Width() - PreferredWidth();
  const float bandBottom = groupRect.min.y + padding_.bottom;
  const float bandHeight = groupRect.Height() - padding_.top - padding_.bottom;
  const float fx = ColumnFraction(alignment_);
  const float fy = RowFraction(alignment_);
  float x = groupRect.min.x + padding_.left + freeWidth * fx;
  ForEachChild([&](RectTransform& child) {
    const RectTransform::Placement at = Unmoved(child, groupRect);
    const float bottom = bandBottom + (bandHeight - at.rect.Height()) * fy;
    // rect.min is relative to the pivot and the translation is where the pivot falls unmoved, so
    // their sum is the child's present edge; the difference from the wanted edge is the anchored
    // position.
    child.SetAnchoredPosition(
        {x - at.rect.min.x - at.toParent.translation.x, bottom - at.rect.min.y - at.toParent.translation.y});
    x += at.rect.Width() + spacing_;
  });
}

void HorizontalLayoutGroup::LateUpdate() {
  const FrameSectionScope measured(FrameSection::Ui);
  LayoutNow();
}

}  // namespace engine
