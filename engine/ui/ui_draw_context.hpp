#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/math/affine2.hpp"
#include "engine/math/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

// What a UI graphic draws into while its canvas walks the hierarchy: the element's rect and
// transform, the tint it inherits, and the canvas's batch in the draw list. Made by Canvas.
class UiDrawContext {
 public:
  // The element's own rect in its local canvas units (relative to its pivot).
  const UiRect& rect() const { return rect_; }
  // Element local units -> output pixels (y down), with every parent, scale and rotation.
  const Affine2& toPixels() const { return toPixels_; }
  // Colour multiplier inherited from the graphics above (a button's pressed or dimmed look).
  Color tint() const { return tint_; }
  // Output pixels per local unit along x and y (for segment counts and text sizes).
  float pixelsPerUnitX() const { return ppuX_; }
  float pixelsPerUnitY() const { return ppuY_; }

  // Adds triangles given in local units: moved to pixels, multiplied by tint() and cut to the clip.
  void AddLocalTriangles(std::span<const Vertex> local);
  // Adds a text run whose position and size are already in pixels (its colours are not tinted
  // here); dropped when its position lies outside the clip.
  void AddText(const TextRun& pixelRun);
  // The pixel rect (y down) drawing is cut to, or none.
  const std::optional<UiRect>& clip() const { return clip_; }

 private:
  friend class Canvas;
  void Begin(DrawList& list, int layer, int order);
  void SetElement(const UiRect& rect, const Affine2& toPixels, Color tint);
  void SetClip(const std::optional<UiRect>& clip) { clip_ = clip; }
  void Flush();
  // Adds one pixel-space triangle cut to clip_.
  void AddClipped(const Vertex (&triangle)[3]);

  DrawList* list_ = nullptr;
  int layer_ = 0;
  int order_ = 0;
  UiRect rect_;
  Affine2 toPixels_;
  Color tint_ = Color::White();
  float ppuX_ = 1.0f;
  float ppuY_ = 1.0f;
  std::optional<UiRect> clip_;
  std::vector<Vertex> pending_;
};

}  // namespace engine
