#pragma once

#include <array>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/math/affine2.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class Canvas;

// Places a UI object inside its parent's rect. All values are
// canvas units (the canvas is 1080 x 1920 at the reference resolution), y up.
//
// The anchors (fractions of the parent rect) give the anchor rect; its size plus `sizeDelta` is
// this rect's size; `pivot` (fractions of this rect) is the point that sits at the anchor
// reference point (the pivot-fraction point of the anchor rect) plus `anchoredPosition`.
// Equal anchors pin a point; different anchors stretch with the parent.
//
// The anchored position IS the object's Transform local x/y, so moving the transform (a
// tween) moves the element; the Transform's rotation and scale apply about the pivot, and
// children follow in child order (later siblings on top). An object under a canvas without a
// RectTransform covers its parent's rect and only its Transform applies. A Canvas's own
// RectTransform, if any, is ignored: the canvas is the root rect.
class RectTransform : public Component {
 public:
  // Corners of the anchor rect as fractions of the parent rect: (0,0) bottom-left, (1,1) top-right.
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  // The point of this rect (fractions of its size) that the position refers to and that
  // rotation and scale turn about.
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  // Size minus the anchor rect's size (the plain size when the anchors meet), canvas units.
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  // Pivot position relative to the anchor reference point; stored as the Transform's local x/y.
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  // Lower-left / upper-right corner relative to the anchor rect's corners;
  // setting one keeps the other corner where it is.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Stretches over the whole parent rect with the given insets (left/bottom and right/top).
  void Stretch(Vector2 insetMin = {}, Vector2 insetMax = {});

  // This rect in its own local units, relative to the pivot (before its own scale and rotation).
  UiRect rect() const;
  Vector2 size() const { return rect().Size(); }
  // Local units -> canvas units (origin at the canvas's bottom-left, y up).
  Affine2 LocalToCanvas() const;
  // The rect's corners in canvas units: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> GetCanvasCorners() const;
  // The same corners in output pixels (origin top-left, y down); canvas units when there is no canvas.
  std::array<Vector2, 4> GetScreenCorners() const;
  // True when the output pixel `pixel` lies on this rect (rotation and scale included).
  bool ContainsScreenPoint(Vector2 pixel) const;
  // An output pixel in this rect's local units; absent when there is no canvas or a zero scale.
  std::optional<Vector2> ScreenToLocalPoint(Vector2 pixel) const;
  // The canvas this element belongs to (the nearest above it), or nullptr.
  Canvas* canvas() const;

  // A drawing-only scale on top of the Transform's (a Button's press feedback); hit tests ignore it.
  float feedbackScale() const { return feedbackScale_; }
  void SetFeedbackScale(float s) { feedbackScale_ = s; }

  // Where one object sits: its rect (local units) and its local -> parent-local transform.
  struct Placement {
    UiRect rect;
    Affine2 toParent;
  };
  // Where `node` sits inside `parentRect` (its parent's local rect), from its RectTransform and
  // Transform; `withFeedback` adds the drawing-only scale. Used by the canvas walk and queries.
  static Placement Place(const GameObject& node, const UiRect& parentRect, bool withFeedback);
  // The anchor math alone: rect and the pivot's position in the parent's local units.
  static Placement Layout(const UiRect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                          Vector2 sizeDelta, Vector2 anchoredPosition);
  // A node's rect and its local -> canvas transform, walking up to the nearest Canvas (which
  // is the root rect); `canvas` is null when there is none (the root then has a zero parent rect).
  struct Frame {
    UiRect rect;
    Affine2 toCanvas;
    const Canvas* canvas = nullptr;
  };
  static Frame Resolve(const Transform& node, bool withFeedback = false);

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  float feedbackScale_ = 1.0f;
};

}  // namespace engine
