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
  if (ConfigDataManager::Instance()->SpriteManager().GetSprite(id) == nullptr) {
    SetRecipe(IconRecipe{});
    return false;
  }
  // The table's recipe is read where the triangles are cut, not copied: a list refilling its
  // reused cells with other items allocates nothing for it, and the same item again costs nothing.
  if (id != item_) meshValid_ = false;
  item_ = id;
  return true;
}

const IconRecipe* ItemIcon::Source() const {
  return item_ != ItemID::None ? ConfigDataManager::Instance()->SpriteManager().GetSprite(item_) : &recipe_;
}

void ItemIcon::Populate(engine::UiDrawContext& context) {
  if (context.tint().a <= 0.0f || color().a <= 0.0f) return;
  const engine::UiRect& rect = context.rect();
  const float ppu = std::max(context.pixelsPerUnitX(), context.pixelsPerUnitY());
  if (!(ppu > 0.0f)) return;
  const bool same = meshValid_ && rect.min == meshRect_.min && rect.max == meshRect_.max && ppu == meshPixelsPerUnit_ &&
                    color() == meshColor_;
  if (!same) {
    mesh_.clear();
    if (const IconRecipe* source = Source())
      source->Tessellate(mesh_, {rect.min, rect.max, false, engine::Shapes::kPixelTolerance / ppu});
    const engine::Color c = color();
    if (c != engine::Color::White())
      for (engine::Vertex& v : mesh_) v.color = {v.color.r * c.r, v.color.g * c.g, v.color.b * c.b, v.color.a * c.a};
    meshRect_ = rect;
    meshPixelsPerUnit_ = ppu;
    meshColor_ = c;
    meshValid_ = true;
  }
  if (!mesh_.empty()) context.AddLocalTriangles(mesh_);
}

}  // namespace game
