#pragma once

#include <vector>

#include "engine/math/affine2.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/ui/ui_draw_context.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine {

class Transform;

// A screen-space overlay: the root rect of the UI below it, drawn after (on top of) every world
// camera. Canvas units are laid out for a reference resolution of 1080 x 1920 and scaled to the
// output (the window or the offscreen picture, through Screen).
//
// Scaling. The default, Expand, uses the largest scale at which the whole reference still
// fits: min(width / 1080, height / 1920). The canvas then always holds at least 1080 x 1920
// units and grows along the window's longer side: a taller phone gets more height, a tablet or
// a wide desktop window gets more width, and anything anchored to the edges stays on screen.
// For a portrait game on a resizable window this keeps every authored button visible and
// tappable whatever the shape (at 540 x 960 one unit is half a pixel). MatchWidthOrHeight
// blends the width and height ratios in log space instead (0 follows the width, 1 the height),
// which can push content off screen on other aspects.
//
// Canvases draw by their sorting layer then sorting order (Graphic's), lower first, creation
// order breaking ties; the topmost one is hit first. The canvas's own Transform is ignored. A
// canvas below another is drawn as its own root, not by its parent canvas.
class Canvas : public Graphic {
 public:
  enum class ScaleMode { Expand, MatchWidthOrHeight };
  static constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};

  Canvas();
  ~Canvas() override;

  ScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
  // 0 follows the width, 1 the height (MatchWidthOrHeight only); clamped to 0..1.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  // The layout's design size in canvas units.
  Vector2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vector2 size) { reference_ = size; }

  // Output pixels per canvas unit for an output of `output` pixels; 0 for an empty output.
  static float ScaleFactorFor(PixelSize output, Vector2 reference, ScaleMode mode, float match);
  // Output pixels per canvas unit right now (from Screen's size).
  float scaleFactor() const;
  // The canvas's size in canvas units (the output divided by scaleFactor()); zero when empty.
  Vector2 size() const;
  // The root rect: (0, 0) at the output's bottom-left to size() at its top-right.
  UiRect rect() const { return {{0, 0}, size()}; }
  // Canvas units -> output pixels (origin top-left, y down).
  Affine2 CanvasToScreen() const;
  Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const { return CanvasToScreen().Apply(canvasPoint); }
  // Output pixels -> canvas units; the origin when the canvas is empty.
  Vector2 ScreenToCanvasPoint(Vector2 pixel) const;

  // Draws the hierarchy below this object into `list` as screen items on this canvas's layer.
  void Submit(DrawList& list) override;

  // Every Canvas that exists, in creation order (active or not).
  static const std::vector<Canvas*>& All();
  // The active and enabled canvases in the order they draw (the last is on top).
  static std::vector<Canvas*> InDrawOrder();

 private:
  void Visit(const Transform& node, const UiRect& parentRect, const Affine2& parentToCanvas, Color tint);

  ScaleMode scaleMode_ = ScaleMode::Expand;
  float match_ = 0.0f;
  Vector2 reference_ = kReferenceResolution;
  Affine2 toScreen_;
  UiDrawContext context_;
};

}  // namespace engine
