/*
 * Fills a strip with one cell per level of the chapter that holds the player's level, between two
 * chapter badges. Build creates the objects and the cell template but no cells; Start later finds
 * the chapter, sizes the group, works out one common cell width and hands itself to the scroll
 * list as data source. The list then calls back for the number of cells, their width and the cells
 * themselves. The chapter pointers refer into the catalogue chosen at Start, so that catalogue
 * must stay in place and unchanged while the strip lives.
 */
#include "level/menu_level_progress.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "core/content_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_list_view.hpp"
#include "engine/ui/sprite_image.hpp"
#include "level/map_manager.hpp"
#include "level/progress_strip_art.hpp"
#include "profile/current_user.hpp"

namespace game {

using engine::Color;
using engine::Vector2;

namespace {

// The strip at the reference resolution: a 120-unit track holding two 92-unit badges and, between
// them, a group 656 wide for a long chapter, so the whole is 900 wide.
constexpr float kTrackHeight = 120.0f;
// Across the track: 16 + 92 + 14 + 656 + 14 + 92 + 16 = 900. The group's height is the track's
// less the padding, 120 - 2 * 16 = 88.
constexpr float kTrackPadding = 16.0f;
constexpr float kRowSpacing = 14.0f;
constexpr float kGroupWidth = 656.0f;
constexpr float kGroupHeight = 88.0f;
constexpr float kCellSpacing = 4.0f;
constexpr float kGroupPadding = 8.0f;

engine::RectTransform* Element(const char* name, engine::Transform& parent, Vector2 size) {
  auto* rect = engine::GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(size);
  return rect;
}

}  // namespace

// An explicit list wins, even an empty one. A MapManager counts only once it has chapters, which
// it may not have before its Awake; otherwise the registry's list is used.
const std::vector<Chapter>& MenuLevelProgress::Catalogue() const {
  if (chapters != nullptr) return *chapters;
  if (const auto* maps = engine::GameObject::FindObjectOfType<MapManager>(); maps != nullptr && !maps->chapters.empty())
    return maps->chapters;
  return ContentRegistry::Get().chapters;
}

void MenuLevelProgress::Start() {
  if (layout == nullptr && levelGroup != nullptr) layout = levelGroup->GetComponent<engine::ScrollListView>();
  const CurrentUser* user = CurrentUser::main();
  level_ = user != nullptr ? user->level() : 0;
  const std::vector<Chapter>& catalogue = Catalogue();
  currentChapter = MapManager::GetChapter(catalogue, level_);
  // Chapters lie next to each other in the vector, so the next one is a step of the pointer; the
  // test against back() keeps it from passing the end. With an empty catalogue the chapter is
  // null, and back() is not evaluated.
  nextChapter = currentChapter != nullptr && currentChapter != &catalogue.back() ? currentChapter + 1 : nullptr;
  if (currentChapter == nullptr) {
    spdlog::debug("MenuLevelProgress: no chapter holds level {}; the strip stays empty", level_);
    return;
  }
  if (levelGroup == nullptr || layout == nullptr) {
    spdlog::warn("MenuLevelProgress on {}: no level group with a scroll list to fill", gameObject().name());
    return;
  }

  if (imgCurrentMapIcon != nullptr) imgCurrentMapIcon->SetSprite(ProgressStripArt::ChapterBadge(currentChapter->icon));
  if (imgNextMapIcon != nullptr)
    imgNextMapIcon->SetSprite(
        ProgressStripArt::ChapterBadge((nextChapter != nullptr ? nextChapter : currentChapter)->icon));

  const int count = static_cast<int>(currentChapter->maps.size());
  // 21 maps or more keep the group's width and tighten the spacing; 20 or fewer keep the spacing
  // and set the width to 300.
  if (count > kManyMaps) {
    layout->SetSpacing(kManyMapsSpacing);
  } else {
    levelGroup->SetSizeDelta({kFewMapsWidth, levelGroup->sizeDelta().y});
  }
  // Laid out again because the group's width may just have changed, and the room for cells is
  // measured from it below.
  if (row != nullptr) row->LayoutNow();

  // The cells share the group's width; a chapter too long for that scrolls at the narrowest width.
  const engine::UiPadding& padding = layout->padding();
  // Ten maps in a 300-wide group with padding 8 and spacing 4 leave 300 - 16 - 36 = 248, so 24.8
  // per cell. In a 656-wide group with spacing 3, 58 maps still get just over 8 each; from 59 on
  // the minimum applies and the cells overflow the group.
  const float room = levelGroup->rect().Width() - padding.left - padding.right -
                     layout->spacing() * static_cast<float>(std::max(0, count - 1));
  cellWidth_ = count > 0 ? std::max(kMinCellWidth, room / static_cast<float>(count)) : 0.0f;

  // cellWidth_ must be final by now, because the list gets its cell sizes from GetCellViewSize.
  layout->SetDataSource(this);
  layout->SetAlignment(0.5f, 0.5f);
  layout->ReloadData();
  // The jump needs a position within the chapter, not a level id: in a chapter of levels 11 to 20,
  // level 13 is index 2. The search succeeds because the chapter was chosen for holding this
  // level.
  const auto current = std::find_if(currentChapter->maps.begin(), currentChapter->maps.end(),
                                    [this](const LevelData& map) { return map.id == level_; });
  layout->JumpToDataIndex(static_cast<int>(current - currentChapter->maps.begin()));
}

int MenuLevelProgress::GetNumberOfCells(engine::ScrollListView&) {
  // Zero without a chapter, so GetCellView, which uses the chapter unchecked, has no valid index
  // to be called with.
  return currentChapter != nullptr ? static_cast<int>(currentChapter->maps.size()) : 0;
}

float MenuLevelProgress::GetCellViewSize(engine::ScrollListView&, int) { return cellWidth_; }

engine::ScrollListCell* MenuLevelProgress::GetCellView(engine::ScrollListView& list, int dataIndex) {
  auto* cell = list.GetCellView<MenuLevelProgressCellView>(
      cellViewPrefab.id, [this](engine::Transform& parent) { return cellViewPrefab.Instantiate(parent); });
  const LevelData& map = currentChapter->maps[static_cast<std::size_t>(dataIndex)];
  // Run for reused cells too, since they still show their previous level. Ids below the profile's
  // level count as done, so a level is never both done and current here.
  cell->Init(map.isBossMap, map.id == level_, map.id < level_);
  return cell;
}

MenuLevelProgress* MenuLevelProgress::Build(engine::Transform& parent) {
  engine::RectTransform* root = Element("MenuLevelProgress", parent, {900.0f, kTrackHeight});
  auto* track = root->gameObject().AddComponent<engine::Image>();
  track->SetColor(Color::FromHex(0x1D2340));
  track->SetGradientTop(Color::FromHex(0x283058));
  track->SetCornerRadius(40.0f);
  track->SetShadow(Color{0.0f, 0.0f, 0.0f, 0.35f}, {0.0f, -6.0f});
  auto* row = root->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row->SetPadding(engine::UiPadding::All(kTrackPadding));
  row->SetSpacing(kRowSpacing);
  row->SetChildAlignment(engine::HorizontalLayoutGroup::Alignment::MiddleCenter);
  row->SetControlWidth(true);

  auto* strip = root->gameObject().AddComponent<MenuLevelProgress>();
  strip->row = row;
  // Badge, group and badge are created in this order because the row places its children in the
  // order they were added.
  auto badge = [&](const char* name) {
    auto* rect = Element(name, root->transform(), {ProgressStripArt::kBadgeSize, ProgressStripArt::kBadgeSize});
    return rect->gameObject().AddComponent<engine::SpriteImage>();
  };
  strip->imgCurrentMapIcon = badge("ImgCurrentMapIcon");

  strip->levelGroup = Element("LevelGroup", root->transform(), {kGroupWidth, kGroupHeight});
  auto* groove = strip->levelGroup->gameObject().AddComponent<engine::Image>();
  groove->SetColor(Color::FromHex(0x121831));
  groove->SetCornerRadius(22.0f);
  // The strip's `layout` is not set here; Start finds this list through levelGroup.
  auto* list = strip->levelGroup->gameObject().AddComponent<engine::ScrollListView>();
  list->SetOrientation(engine::ScrollListView::Orientation::Horizontal);
  list->SetSpacing(kCellSpacing);
  list->SetPadding({kGroupPadding, kGroupPadding, 0.0f, 0.0f});

  strip->imgNextMapIcon = badge("ImgNextMapIcon");

  std::shared_ptr<const engine::VectorSprite> iconBoss = ProgressStripArt::BossIcon();
  std::shared_ptr<const engine::VectorSprite> tickBoss = ProgressStripArt::BossTick();
  strip->cellViewPrefab.id = 1;
  // The icons are captured by value, so all cells share the same two sprites, and the template
  // keeps them alive after Build returns.
  strip->cellViewPrefab.build = [iconBoss, tickBoss](engine::Transform& cellParent) {
    return MenuLevelProgressCellView::Build(cellParent, iconBoss, tickBoss);
  };
  row->LayoutNow();
  return strip;
}

}  // namespace game
