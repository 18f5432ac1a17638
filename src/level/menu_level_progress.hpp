#pragma once

#include <vector>

#include "core/prefab.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/scroll_list_data_source.hpp"
#include "level/chapter.hpp"
#include "level/menu_level_progress_cell_view.hpp"

namespace engine {
class HorizontalLayoutGroup;
class RectTransform;
class ScrollListView;
class SpriteImage;
class Transform;
}  // namespace engine

namespace game {

// The menu's strip of the current chapter's levels: one cell per level between the current
// chapter's badge and the next chapter's, built once when the menu starts. The cells live in a
// horizontal scroll list in `levelGroup`, which starts jumped so the current level's cell sits in
// the middle; a chapter too long for the strip can be dragged along.
class MenuLevelProgress : public engine::Component, public engine::ScrollListDataSource {
 public:
  // A chapter of more maps than this packs its cells closer (kManyMapsSpacing) in the group's
  // own width; a shorter one gets a group kFewMapsWidth wide.
  static constexpr int kManyMaps = 20;
  static constexpr float kManyMapsSpacing = 3.0f;
  static constexpr float kFewMapsWidth = 300.0f;
  // No cell gets narrower than this; a chapter that would need narrower ones scrolls.
  static constexpr float kMinCellWidth = 8.0f;

  // Parent of the cells (through the list's content); carries the list.
  engine::RectTransform* levelGroup = nullptr;
  // Template of a cell.
  Prefab<MenuLevelProgressCellView> cellViewPrefab;
  // The current chapter's badge, and the next chapter's (the current one's on the last chapter).
  engine::SpriteImage* imgCurrentMapIcon = nullptr;
  engine::SpriteImage* imgNextMapIcon = nullptr;
  // The chapter holding the profile's level, and the one after it; null when there is none.
  const Chapter* currentChapter = nullptr;
  const Chapter* nextChapter = nullptr;
  // The list laying out the cells in levelGroup (its spacing is the cells' spacing).
  engine::ScrollListView* layout = nullptr;
  // The row of badge, group and badge, sized to fit them; may be null.
  engine::HorizontalLayoutGroup* row = nullptr;
  // The chapters to show; null takes the scene's MapManager's, or else the shipped catalogue.
  // Must outlive the strip.
  const std::vector<Chapter>* chapters = nullptr;

  // The profile's level as read at Start (0 without a profile).
  int level() const { return level_; }
  // Width given to each cell, canvas units (0 before Start or with no chapter).
  float cellWidth() const { return cellWidth_; }

  // Builds the whole strip under `parent` (about 900 x 120 canvas units for a long chapter,
  // narrower for a short one) and returns it; it fills itself in at its Start.
  static MenuLevelProgress* Build(engine::Transform& parent);

  void Start() override;

  int GetNumberOfCells(engine::ScrollListView& list) override;
  float GetCellViewSize(engine::ScrollListView& list, int dataIndex) override;
  engine::ScrollListCell* GetCellView(engine::ScrollListView& list, int dataIndex) override;

 private:
  const std::vector<Chapter>& Catalogue() const;

  int level_ = 0;
  float cellWidth_ = 0.0f;
};

}  // namespace game
