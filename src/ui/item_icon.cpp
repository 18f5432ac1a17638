#include "ui/item_icon.hpp"

#include <algorithm>
#include <utility>

#include "config/config_data_manager.hpp"
#include "config/sprite_manager.hpp"
#include "engine/render/shapes.hpp"

namespace game {

void ItemIcon::SetRecipe(IconRecipe recipe) {
  recipe_ = std::move(recipe);
  item_ = ItemID::None;
  meshValid_ = false;
}

bool ItemIcon::SetItem(ItemID id) {
  // The same item again keeps its cut triangles: a list refilling a reused cell costs nothing.
  if (id == item_ && id != ItemID::None) return true;
  const IconRecipe* recipe = ConfigDataManager::Instance()->SpriteManager().GetSprite(id);
  if (recipe == nullptr) {
    SetRecipe(IconRecipe{});
    return false;
  }
  // Assigned in place, so the storage of the icon shown before is reused.
  recipe_ = *recipe;
  item_ = id;
  meshValid_ = false;
  return true;
}

void ItemIcon::Populate(engine::UiDrawContext& context) {
  if (recipe_.shapes.empty() || context.tint().a <= 0.0f || color().a <= 0.0f) return;
  const engine::UiRect& rect = context.rect();
  const float ppu = std::max(context.pixelsPerUnitX(), context.pixelsPerUnitY());
  if (!(ppu > 0.0f)) return;
  const bool same = meshValid_ && rect.min == meshRect_.min && rect.max == meshRect_.max && ppu == meshPixelsPerUnit_ &&
                    color() == meshColor_;
  if (!same) {
    mesh_.clear();
    recipe_.Tessellate(mesh_, {rect.min, rect.max, false, engine::Shapes::kPixelTolerance / ppu});
    const engine::Color c = color();
    if (c != engine::Color::White())
      for (engine::Vertex& v : mesh_) v.color = {v.color.r * c.r, v.color.g * c.g, v.color.b * c.b, v.color.a * c.a};
    meshRect_ = rect;
    meshPixelsPerUnit_ = ppu;
    meshColor_ = c;
    meshValid_ = true;
  }
  context.AddLocalTriangles(mesh_);
}

}  // namespace game
