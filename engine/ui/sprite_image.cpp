/*
 * Fits a sprite's stored triangles to the element's rect, multiplies them by color() and hands
 * them to the draw context, which applies the inherited tint and the clip.
 */
#include "engine/ui/sprite_image.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void SpriteImage::SetNativeSize() {
  auto* rect = GetComponent<RectTransform>();
  if (sprite_ == nullptr || rect == nullptr) return;
  rect->SetSizeDelta(sprite_->size);
}

void SpriteImage::Populate(UiDrawContext& context) {
  if (sprite_ == nullptr || sprite_->triangles.empty() || context.tint().a <= 0.0f || color().a <= 0.0f) return;
  const Vector2 natural = sprite_->size;
  // Written as negated comparisons so a NaN size is rejected too; the divisions below need a
  // positive size.
  if (!(natural.x > 0.0f) || !(natural.y > 0.0f)) return;
  const UiRect& rect = context.rect();
  Vector2 scale{rect.Width() / natural.x, rect.Height() / natural.y};
  // A 100x50 sprite in a 200x200 rect gives scales 2 and 4; using 2 for both draws it 200x100,
  // with 50 units free above and below.
  if (preserveAspect_) scale.x = scale.y = std::min(scale.x, scale.y);
  const Vector2 origin = rect.Center() - Vector2{natural.x * scale.x, natural.y * scale.y} * 0.5f;
  const Color c = color();
  mesh_.clear();
  for (const Vertex& v : sprite_->triangles)
    mesh_.push_back({origin + Vector2{v.position.x * scale.x, v.position.y * scale.y},
                     {v.color.r * c.r, v.color.g * c.g, v.color.b * c.b, v.color.a * c.a}});
  context.AddLocalTriangles(mesh_);
}

}  // namespace engine
