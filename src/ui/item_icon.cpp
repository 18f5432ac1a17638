#include "ui/item_icon.hpp"

#include <algorithm>

#include "config/config_data_manager.hpp"
#include "config/icon_recipe.hpp"
#include "config/sprite_manager.hpp"
#include "engine/ui/ui_draw_context.hpp"

namespace game {

void ItemIcon::SetItem(ItemID itemID) {
  itemID_ = itemID;
  looked_ = false;
}

void ItemIcon::Populate(engine::UiDrawContext& context) {
  if (!looked_) {
    recipe_ = ConfigDataManager::Instance()->SpriteManager().GetSprite(itemID_);
    looked_ = true;
  }
  if (recipe_ == nullptr || context.tint().a <= 0.0f) return;
  const engine::UiRect& rect = context.rect();
  IconRecipe::Frame frame;
  frame.min = rect.min;
  frame.max = rect.max;
  // Curves cut to about half a pixel on screen.
  const float ppu = std::max(context.pixelsPerUnitX(), context.pixelsPerUnitY());
  frame.tolerance = ppu > 0.0f ? 0.5f / ppu : 1.0f;
  mesh_.clear();
  recipe_->Tessellate(mesh_, frame);
  const engine::Color own = color();
  if (own != engine::Color::White())
    for (engine::Vertex& v : mesh_)
      v.color = engine::Color{v.color.r * own.r, v.color.g * own.g, v.color.b * own.b, v.color.a * own.a};
  context.AddLocalTriangles(mesh_);
}

}  // namespace game
