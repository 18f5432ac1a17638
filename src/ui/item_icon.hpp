#pragma once

#include <vector>

#include "config/icon_recipe.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_graphic.hpp"
#include "engine/ui/ui_rect.hpp"
#include "profile/item_id.hpp"

namespace game {

// An item's vector icon on a canvas, fitted into the element's rect (aspect kept, centred), so a
// counter shows the same coin or gem as the icons that fly to it. An item's recipe is read from
// the sprite table when the triangles are cut. The graphic's colour multiplies
// the drawing. The triangles are cut once and again only when the rect, the pixel scale or the
// colour changes. Not a raycast target by default.
class ItemIcon : public engine::UiGraphic {
 public:
  ItemIcon() : UiGraphic(false) {}

  // Draws `recipe` (kept as a copy; its colour slots must be filled).
  void SetRecipe(IconRecipe recipe);
  // Draws the icon the sprite table has for `id` (the same item again changes nothing); false, and
  // nothing drawn, when it has none.
  bool SetItem(ItemID id);
  // The item last set by SetItem; None after SetRecipe or when the table had no icon for it.
  ItemID item() const { return item_; }
  // Triangles of the last draw (local units), for tests and layouts.
  const std::vector<engine::Vertex>& mesh() const { return mesh_; }

  void Populate(engine::UiDrawContext& context) override;

 private:
  // The recipe drawn: the sprite table's for item_, else recipe_; null when the table lost it.
  const IconRecipe* Source() const;

  IconRecipe recipe_;
  ItemID item_ = ItemID::None;
  std::vector<engine::Vertex> mesh_;
  engine::UiRect meshRect_;
  float meshPixelsPerUnit_ = 0.0f;
  engine::Color meshColor_;
  bool meshValid_ = false;
};

}  // namespace game
