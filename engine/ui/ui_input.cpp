/*
 * Finds the primary pointer and the graphic under a pixel. Raycast converts the pixel into each
 * canvas's own units and passes it to HitInSubtree, which recurses down the hierarchy,
 * accumulating transforms, until a graphic accepts the point. Nothing is stored here: the pointer
 * queries read Input on every call.
 */
#include "engine/ui/ui_input.hpp"

#include "engine/core/game_object.hpp"
#include "engine/platform/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_clip.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_graphic.hpp"

namespace engine {

namespace {

// Hit test of one subtree in reverse draw order: later children first, then the node itself.
UiGraphic* HitInSubtree(const Transform& node, const UiRect& parentRect, const Affine2& parentToCanvas,
                        Vector2 canvasPoint) {
  const GameObject& object = node.gameObject();
  if (!object.activeInHierarchy() || object.GetComponent<Canvas>() != nullptr) return nullptr;
  // Returning before the children are visited means a group further down cannot turn hits back on.
  if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && !group->blocksRaycasts())
    return nullptr;
  const RectTransform::Placement place = RectTransform::Place(object, parentRect, false);
  // Applies this node's placement first, then its parent's, so local points end up in canvas
  // units.
  const Affine2 toCanvas = parentToCanvas * place.toParent;
  const auto inverse = toCanvas.Inverse();
  const bool over = inverse && place.rect.Contains(inverse->Apply(canvasPoint));
  // Outside a clip nothing below it is drawn, so nothing there is hit either.
  if (const auto* clip = object.GetComponent<RectClip>(); !over && clip != nullptr && clip->isActiveAndEnabled())
    return nullptr;
  // Children are tried even when the point misses this node, since they may reach beyond its rect.
  const auto& children = node.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (UiGraphic* hit = HitInSubtree(**it, place.rect, toCanvas, canvasPoint)) return hit;
  if (!over) return nullptr;
  const auto& components = object.components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    auto* graphic = dynamic_cast<UiGraphic*>(it->get());
    if (graphic != nullptr && graphic->raycastTarget() && graphic->isActiveAndEnabled()) return graphic;
  }
  // With no graphic accepting the point, the caller moves on to the sibling behind.
  return nullptr;
}

}  // namespace

Vector2 UiInput::PointerPosition() {
  if (Input::touchCount() > 0) return Input::GetTouch(0).position;
  return Input::mousePosition();
}

bool UiInput::PointerDown() {
  return Input::GetMouseButtonDown(0) || (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
}

bool UiInput::PointerHeld() {
  if (Input::GetMouseButton(0)) return true;
  if (Input::touchCount() == 0) return false;
  // A lifted finger can still be listed with phase Ended, so the count alone would report it as
  // held.
  const TouchPhase phase = Input::GetTouch(0).phase;
  return phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
}

bool UiInput::PointerUp() {
  return Input::GetMouseButtonUp(0) || (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended);
}

UiGraphic* UiInput::Raycast(Vector2 pixel) {
  const std::vector<Canvas*> canvases = Canvas::InDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas& canvas = **it;
    if (canvas.scaleFactor() <= 0.0f) continue;
    const Vector2 point = canvas.ScreenToCanvasPoint(pixel);
    // Starts below the canvas object because HitInSubtree rejects any node carrying a Canvas.
    const auto& children = canvas.transform().children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      if (UiGraphic* hit = HitInSubtree(**child, canvas.rect(), Affine2::Identity(), point)) return hit;
  }
  return nullptr;
}

}  // namespace engine
