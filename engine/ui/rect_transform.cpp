/*
 * Works out where a UI element lies from its anchors, pivot, size delta and Transform. Layout does
 * the anchor arithmetic, Place adds the node's own position, rotation and scale, and Resolve
 * climbs to the canvas and multiplies the matrices on the way back down. The rect, corner and hit
 * queries go through Resolve afresh on each call, so they follow the current hierarchy at the cost
 * of one step per ancestor.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

Vector2 RectTransform::anchoredPosition() const { return transform().localPosition().xy(); }

void RectTransform::SetAnchoredPosition(Vector2 p) {
  const Vector3 local = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, local.z});
}

// With position 10, size delta 100 and pivot 0.5 on one axis, this gives -40 and offsetMax gives
// 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2{1, 1} - pivot_); }

// The size loses delta and the pivot moves by (1 - pivot) of it, which leaves offsetMax alone.
// From offsets -40 and 60 with pivot 0.5, setting -20 gives size 80 and position 20, so the other
// corner is still at 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 delta = v - offsetMin();
  sizeDelta_ -= delta;
  SetAnchoredPosition(anchoredPosition() + Mul(delta, Vector2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 delta = v - offsetMax();
  sizeDelta_ += delta;
  SetAnchoredPosition(anchoredPosition() + Mul(delta, pivot_));
}

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
  SetAnchors({0, 0}, {1, 1});
  SetOffsetMin(insetMin);
  // Offsets grow right and up, so an inset from the upper-right corner is a negative offset.
  SetOffsetMax(-insetMax);
}

RectTransform::Placement RectTransform::Layout(const UiRect& parentRect, Vector2 anchorMin, Vector2 anchorMax,
                                               Vector2 pivot, Vector2 sizeDelta, Vector2 anchoredPosition) {
  const Vector2 parentSize = parentRect.Size();
  const Vector2 aMin = parentRect.min + Mul(parentSize, anchorMin);
  const Vector2 aMax = parentRect.min + Mul(parentSize, anchorMax);
  // For a parent from 0 to 200, anchors 0 and 1, size delta -20 and pivot 0.5, the size is 180,
  // the reference point 100 and the local rect runs from -90 to 90.
  const Vector2 size = (aMax - aMin) + sizeDelta;
  const Vector2 reference = aMin + Mul(aMax - aMin, pivot);
  Placement p;
  p.rect = {-Mul(pivot, size), Mul(Vector2{1, 1} - pivot, size)};
  p.toParent = Affine2::Translation(reference + anchoredPosition);
  return p;
}

RectTransform::Placement RectTransform::Place(const GameObject& node, const UiRect& parentRect, bool withFeedback) {
  const Transform& t = node.transform();
  const Vector3 scale = t.localScale();
  const auto* rt = node.GetComponent<RectTransform>();
  if (rt == nullptr) return {parentRect, t.LocalMatrix()};
  // The anchored position goes in as zero because it is the Transform's local x/y, added once
  // below.
  Placement p = Layout(parentRect, rt->anchorMin_, rt->anchorMax_, rt->pivot_, rt->sizeDelta_, {});
  const float extra = withFeedback ? rt->feedbackScale_ : 1.0f;
  p.toParent = Affine2::TRS(p.toParent.translation + t.localPosition().xy(), t.localRotation(),
                            {scale.x * extra, scale.y * extra});
  return p;
}

RectTransform::Frame RectTransform::Resolve(const Transform& node, bool withFeedback) {
  // The climb ends before Place is called, so the canvas's own Transform does not enter the
  // result.
  if (const Canvas* canvas = node.gameObject().GetComponent<Canvas>())
    return {canvas->rect(), Affine2::Identity(), canvas};
  Frame parent;
  if (node.parent() != nullptr) parent = Resolve(*node.parent(), withFeedback);
  const Placement p = Place(node.gameObject(), parent.rect, withFeedback);
  return {p.rect, parent.toCanvas * p.toParent, parent.canvas};
}

UiRect RectTransform::rect() const { return Resolve(transform()).rect; }

Affine2 RectTransform::LocalToCanvas() const { return Resolve(transform()).toCanvas; }

std::array<Vector2, 4> RectTransform::GetCanvasCorners() const {
  const Frame f = Resolve(transform());
  const UiRect& r = f.rect;
  return {f.toCanvas.Apply(r.min), f.toCanvas.Apply({r.min.x, r.max.y}), f.toCanvas.Apply(r.max),
          f.toCanvas.Apply({r.max.x, r.min.y})};
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
  std::array<Vector2, 4> corners = GetCanvasCorners();
  if (const Canvas* c = canvas()) {
    const Affine2 toScreen = c->CanvasToScreen();
    for (Vector2& p : corners) p = toScreen.Apply(p);
  }
  return corners;
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 pixel) const {
  const Frame f = Resolve(transform());
  if (f.canvas == nullptr) return std::nullopt;
  const auto inverse = (f.canvas->CanvasToScreen() * f.toCanvas).Inverse();
  if (!inverse) return std::nullopt;
  return inverse->Apply(pixel);
}

bool RectTransform::ContainsScreenPoint(Vector2 pixel) const {
  const Frame f = Resolve(transform());
  if (f.canvas == nullptr) return false;
  // Undoing the whole local-to-pixel mapping lets a rotated rect be tested as a plain axis-aligned
  // one.
  const auto inverse = (f.canvas->CanvasToScreen() * f.toCanvas).Inverse();
  return inverse && f.rect.Contains(inverse->Apply(pixel));
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

}  // namespace engine
