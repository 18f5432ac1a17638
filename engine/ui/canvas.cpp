/*
 * Turns the hierarchy under a canvas object into draw-list items. Submit derives the scale from
 * the screen size, stores the canvas-to-pixel matrix in toScreen_, and lets Visit walk the
 * children depth first, placing rects, narrowing the clip and multiplying tints before each
 * graphic writes into context_. toScreen_ and context_ belong to the submit in progress, so Visit
 * is only meaningful between Begin and Flush. A shared registry keeps canvases in creation order,
 * which InDrawOrder relies on to break ties.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_profile.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_clip.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace engine {

namespace {
std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> all;
  return all;
}
}  // namespace

Canvas::Canvas() { registry().push_back(this); }

Canvas::~Canvas() {
  auto& all = registry();
  // The constructor registered this, so find succeeds; erasing end() would be undefined. Erasing
  // in place keeps the rest in creation order.
  all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<Canvas*>& Canvas::All() { return registry(); }

std::vector<Canvas*> Canvas::InDrawOrder() {
  std::vector<Canvas*> order;
  for (Canvas* c : registry())
    if (c->isActiveAndEnabled()) order.push_back(c);
  // The draw list sorts by layer, order, then submission, and canvases submit in creation order.
  std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() < b->sortingLayer();
    return a->sortingOrder() < b->sortingOrder();
  });
  return order;
}

void Canvas::SetMatchWidthOrHeight(float match) { match_ = std::clamp(match, 0.0f, 1.0f); }

float Canvas::ScaleFactorFor(PixelSize output, Vector2 reference, ScaleMode mode, float match) {
  // The negated comparisons also turn away a NaN reference.
  if (output.width <= 0 || output.height <= 0 || !(reference.x > 0.0f) || !(reference.y > 0.0f)) return 0.0f;
  const float byWidth = static_cast<float>(output.width) / reference.x;
  const float byHeight = static_cast<float>(output.height) / reference.y;
  if (mode == ScaleMode::Expand) return std::min(byWidth, byHeight);
  const float m = std::clamp(match, 0.0f, 1.0f);
  // A weighted geometric mean: 2160 x 1920 against 1080 x 1920 gives ratios 2 and 1, so match 0.5
  // yields about 1.41 where Expand yields 1.
  return std::exp((1.0f - m) * std::log(byWidth) + m * std::log(byHeight));
}

float Canvas::scaleFactor() const {
  return ScaleFactorFor({Screen::width(), Screen::height()}, reference_, scaleMode_, match_);
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  if (s <= 0.0f) return {};
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Affine2 Canvas::CanvasToScreen() const {
  const float s = scaleFactor();
  // Canvas y points up and pixel y down, hence -s and the shift by the height. At 540 x 960 the
  // scale is 0.5, so canvas (0, 1920) lands on pixel (0, 0).
  return {s, 0.0f, 0.0f, -s, {0.0f, static_cast<float>(Screen::height())}};
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 pixel) const {
  const auto inverse = CanvasToScreen().Inverse();
  return inverse ? inverse->Apply(pixel) : Vector2{};
}

void Canvas::Submit(DrawList& list) {
  const FrameSectionScope measured(FrameSection::Ui);
  if (scaleFactor() <= 0.0f) return;
  toScreen_ = CanvasToScreen();
  context_.Begin(list, sortingLayer(), sortingOrder());
  const UiRect root = rect();
  for (const Transform* child : transform().children()) Visit(*child, root, Affine2::Identity(), Color::White());
  context_.Flush();
}

void Canvas::Visit(const Transform& node, const UiRect& parentRect, const Affine2& parentToCanvas, Color tint) {
  const GameObject& object = node.gameObject();
  // A nested canvas ends the walk here even when it is disabled; its subtree is drawn only by its
  // own Submit.
  if (!object.activeInHierarchy() || object.GetComponent<Canvas>() != nullptr) return;
  if (const auto* group = object.GetComponent<CanvasGroup>()) {
    // tint is a by-value copy, so the fade reaches descendants but not siblings. Nested groups
    // multiply: 0.5 inside 0.5 gives 0.25.
    tint.a *= group->alpha();
    if (tint.a <= 0.0f) return;  // a faded-out piece draws nothing
  }
  const RectTransform::Placement place = RectTransform::Place(object, parentRect, true);
  const Affine2 toCanvas = parentToCanvas * place.toParent;
  const std::optional<UiRect> outerClip = context_.clip();
  if (const auto* clip = object.GetComponent<RectClip>(); clip != nullptr && clip->isActiveAndEnabled()) {
    const Affine2 toPixels = toScreen_ * toCanvas;
    const UiRect& r = place.rect;
    // The matrix may rotate and does flip y, so all four corners are mapped and then boxed; a
    // rotated clip therefore cuts to its bounding box.
    const Vector2 corners[4] = {toPixels.Apply(r.min), toPixels.Apply({r.min.x, r.max.y}), toPixels.Apply(r.max),
                                toPixels.Apply({r.max.x, r.min.y})};
    UiRect box = UiRect::Bounding(corners);
    if (outerClip) {
      box.min = {std::max(box.min.x, outerClip->min.x), std::max(box.min.y, outerClip->min.y)};
      box.max = {std::min(box.max.x, outerClip->max.x), std::min(box.max.y, outerClip->max.y)};
    }
    context_.SetClip(box);
  }
  Color below = tint;
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<UiGraphic*>(component.get());
    if (graphic == nullptr || !graphic->isActiveAndEnabled()) continue;
    // Built from tint, not below: graphics on one object do not colour each other, while children
    // receive the product of all their state tints.
    const Color own = Color::Multiply(tint, graphic->stateTint());
    context_.SetElement(place.rect, toScreen_ * toCanvas, own);
    graphic->Populate(context_);
    below = Color::Multiply(below, graphic->stateTint());
  }
  for (const Transform* child : node.children()) Visit(*child, place.rect, toCanvas, below);
  // Siblings must not inherit this node's clip. The early returns above come before the clip is
  // touched.
  context_.SetClip(outerClip);
}

}  // namespace engine
