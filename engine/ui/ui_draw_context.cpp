#include "engine/ui/ui_draw_context.hpp"

#include <cmath>

namespace engine {

void UiDrawContext::Begin(DrawList& list, int layer, int order) {
  list_ = &list;
  layer_ = layer;
  order_ = order;
  pending_.clear();
}

void UiDrawContext::SetElement(const UiRect& rect, const Affine2& toPixels, Color tint) {
  rect_ = rect;
  toPixels_ = toPixels;
  tint_ = tint;
  ppuX_ = std::hypot(toPixels.m00, toPixels.m10);
  ppuY_ = std::hypot(toPixels.m01, toPixels.m11);
}

void UiDrawContext::AddLocalTriangles(std::span<const Vertex> local) {
  const bool plain = tint_ == Color::White();
  for (const Vertex& v : local) {
    const Color c =
        plain ? v.color : Color{v.color.r * tint_.r, v.color.g * tint_.g, v.color.b * tint_.b, v.color.a * tint_.a};
    pending_.push_back({toPixels_.Apply(v.position), c});
  }
}

void UiDrawContext::AddText(TextRun pixelRun) {
  // Text breaks the triangle batch, so what came before is handed over first to keep the order.
  Flush();
  list_->AddText(DrawSpace::Screen, layer_, order_, std::move(pixelRun));
}

void UiDrawContext::Flush() {
  if (list_ != nullptr && !pending_.empty()) list_->AddTriangles(DrawSpace::Screen, layer_, order_, pending_);
  pending_.clear();
}

}  // namespace engine
