#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/vector_sprite.hpp"

namespace engine {

// Shows a VectorSprite in its rect, multiplied by color(): stretched to the rect, or with
// preserveAspect scaled to fit and centred. No sprite draws nothing. Not a raycast target by
// default.
class SpriteImage : public UiGraphic {
 public:
  SpriteImage() : UiGraphic(false) {}

  // The drawing shown (shared, never changed through here); may be null.
  const std::shared_ptr<const VectorSprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const VectorSprite> sprite) { sprite_ = std::move(sprite); }
  // Whether the drawing keeps its proportions inside the rect (on by default).
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { preserveAspect_ = value; }
  // Sizes the object's RectTransform to the sprite's natural size (anchors left as they are, so
  // it is exact for an element whose anchors meet). Nothing without a sprite or a RectTransform.
  void SetNativeSize();

  void Populate(UiDrawContext& context) override;

 private:
  std::shared_ptr<const VectorSprite> sprite_;
  bool preserveAspect_ = true;
  std::vector<Vertex> mesh_;
};

}  // namespace engine
