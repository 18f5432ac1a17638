/*
 * Skips a missing or fully transparent skeleton; otherwise collects its scaled, tinted triangles
 * in a reused buffer for the draw context.
 */
#include "engine/skeleton/skeleton_graphic.hpp"

#include "engine/ui/ui_draw_context.hpp"

namespace engine {

void SkeletonGraphic::Populate(UiDrawContext& context) {
  if (skeleton() == nullptr || color().a <= 0.0f) return;
  local_.clear();
  skeleton()->AppendTriangles(local_, Affine2{scale_, 0.0f, 0.0f, scale_, {}}, color());
  context.AddLocalTriangles(local_);
}

}  // namespace engine
