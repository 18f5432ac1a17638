#include "level/menu_level_progress.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/screen.hpp"
#include "engine/render/null_render_backend.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_list_view.hpp"
#include "engine/ui/sprite_image.hpp"
#include "level/menu_level_progress_cell_view.hpp"
#include "level/progress_strip_art.hpp"
#include "profile/current_user.hpp"
#include "src/profile/profile_fixture.hpp"

using engine::Color;
using game::Chapter;
using game::MenuLevelProgress;
using game::MenuLevelProgressCellView;

namespace {

// A chapter of the maps `first` to `last`; the ids in `bosses` are boss maps.
Chapter MakeChapter(const std::string& icon, int first, int last, std::initializer_list<int> bosses = {}) {
  Chapter chapter{icon, icon, {}, std::nullopt};
  for (int id = first; id <= last; ++id) {
    game::LevelData map;
    map.id = id;
    map.isBossMap = std::find(bosses.begin(), bosses.end(), id) != bosses.end();
    chapter.maps.push_back(map);
  }
  return chapter;
}

}  // namespace

// The strip on a 540 x 960 output (a 1080 x 1920 canvas), for a profile standing at a chosen level.
class MenuLevelProgressStrip : public game::test::ProfileFixture {
 protected:
  MenuLevelProgressStrip() {
    engine.SetRenderBackend(&backend);
    backend.SetOutputSize({540, 960});
    engine::Screen::SetSize(540, 960);
    canvas = engine::GameObject::Create("Menu")->AddComponent<engine::Canvas>();
  }
  ~MenuLevelProgressStrip() override { engine.SetRenderBackend(nullptr); }

  // The profile has finished every level before `level`.
  static void StandAt(int level) {
    auto user = std::make_unique<game::CurrentUser>();
    for (int id = 1; id < level; ++id) user->sessions[id] = game::LevelStatistic{0, 1, 1};
    game::CurrentUser::SetMain(std::move(user));
  }

  // Builds the strip over `catalogue` with the profile at `level`, and lets it start.
  MenuLevelProgress* Show(int level) {
    StandAt(level);
    strip = MenuLevelProgress::Build(canvas->transform());
    strip->chapters = &catalogue;
    Step();
    return strip;
  }

  MenuLevelProgressCellView* Cell(int index) const {
    return static_cast<MenuLevelProgressCellView*>(strip->layout->GetCellViewAtDataIndex(index));
  }

  // What a cell of the strip's template looks like before Init.
  MenuLevelProgressCellView* Template() {
    engine::GameObject* shelf = engine::GameObject::Create("shelf");
    shelf->SetActive(false);
    return strip->cellViewPrefab.Instantiate(shelf->transform());
  }

  struct Look {
    int index;
    float growth;  // over the template's bar height
    Color color;
    const char* mark;  // the boss mark's sprite, or null when none shows
    bool pulsing;
  };
  void ExpectLooks(std::initializer_list<Look> looks) {
    const MenuLevelProgressCellView* plain = Template();
    const float height = plain->imgStatus->GetComponent<engine::RectTransform>()->sizeDelta().y;
    for (const Look& look : looks) {
      SCOPED_TRACE("cell " + std::to_string(look.index));
      const MenuLevelProgressCellView* cell = Cell(look.index);
      ASSERT_NE(cell, nullptr);
      EXPECT_FLOAT_EQ(cell->imgStatus->GetComponent<engine::RectTransform>()->sizeDelta().y, height + look.growth);
      EXPECT_EQ(cell->imgStatus->color(), look.color);
      EXPECT_EQ(cell->isPulsing(), look.pulsing);
      const engine::SpriteImage* mark = cell->imgBossIcon;
      EXPECT_EQ(mark->gameObject().activeSelf(), look.mark != nullptr);
      if (look.mark != nullptr) {
        ASSERT_NE(mark->sprite(), nullptr);
        EXPECT_EQ(mark->sprite()->name, look.mark);
        EXPECT_EQ(mark->GetComponent<engine::RectTransform>()->size(), mark->sprite()->size);
      }
    }
  }

  Color Plain() { return Template()->imgStatus->color(); }
  Color Done() { return Template()->doneColor; }
  Color Current() { return Template()->currentColor; }

  engine::NullRenderBackend backend;
  engine::Canvas* canvas = nullptr;
  std::vector<Chapter> catalogue;
  MenuLevelProgress* strip = nullptr;
};

TEST_F(MenuLevelProgressStrip, LevelSevenOfTenShowsSixDoneTheCurrentOneAndThreeAhead) {
  catalogue = {MakeChapter("chapter_dusk", 1, 10), MakeChapter("chapter_forest", 11, 20)};
  Show(7);
  EXPECT_EQ(strip->currentChapter, &catalogue[0]);
  EXPECT_EQ(strip->nextChapter, &catalogue[1]);
  EXPECT_EQ(strip->imgCurrentMapIcon->sprite()->name, "chapter_dusk");
  EXPECT_EQ(strip->imgNextMapIcon->sprite()->name, "chapter_forest");
  ASSERT_EQ(strip->layout->activeCellCount(), 10);
  const Color plain = Plain();
  ExpectLooks({{0, 0, Done(), nullptr, false},
               {5, 0, Done(), nullptr, false},
               {6, MenuLevelProgressCellView::kCurrentGrowth, Current(), nullptr, true},
               {7, 0, plain, nullptr, false},
               {9, 0, plain, nullptr, false}});
  for (int i = 1; i < 5; ++i) EXPECT_EQ(Cell(i)->imgStatus->color(), Done()) << i;
  EXPECT_EQ(Cell(8)->imgStatus->color(), plain);
  EXPECT_NE(Done(), plain);
  EXPECT_NE(Current(), plain);
  // The pulse plays over the next frames (real time).
  const float before = Cell(6)->anim->transform().localScale().y;
  Steps(12);
  EXPECT_GT(Cell(6)->anim->transform().localScale().y, before);
}

TEST_F(MenuLevelProgressStrip, BossLevelsGrowByTenWhateverElseAndShowTheirMark) {
  catalogue = {MakeChapter("chapter_dusk", 1, 10, {3, 7, 10})};
  Show(7);
  ExpectLooks({
      {2, MenuLevelProgressCellView::kBossGrowth, Done(), "boss_tick", false},
      // The boss rule replaces the current level's growth; the colour and pulse still follow it.
      {6, MenuLevelProgressCellView::kBossGrowth, Current(), "boss_icon", true},
      {9, MenuLevelProgressCellView::kBossGrowth, Plain(), "boss_icon", false},
      {7, 0, Plain(), nullptr, false},
  });
  EXPECT_EQ(Cell(2)->imgBossIcon->sprite()->size.x, game::ProgressStripArt::kBossTickSize);
  EXPECT_EQ(Cell(9)->imgBossIcon->sprite()->size.x, game::ProgressStripArt::kBossIconSize);
}

TEST_F(MenuLevelProgressStrip, TheLastChapterShowsItsOwnIconAtBothEnds) {
  catalogue = {MakeChapter("chapter_dusk", 1, 5), MakeChapter("chapter_desert", 6, 9)};
  Show(8);
  EXPECT_EQ(strip->currentChapter, &catalogue[1]);
  EXPECT_EQ(strip->nextChapter, nullptr);
  EXPECT_EQ(strip->imgCurrentMapIcon->sprite()->name, "chapter_desert");
  EXPECT_EQ(strip->imgNextMapIcon->sprite()->name, "chapter_desert");
  EXPECT_EQ(strip->layout->numberOfCells(), 4);
}

TEST_F(MenuLevelProgressStrip, OverTwentyMapsKeepTheGroupWidthAndPackTighterElseTheGroupIs300Wide) {
  struct Case {
    int maps;
    float groupWidth;
    float spacing;
    float stripWidth;  // the track fits badge, group and badge
  };
  const Case cases[] = {
      {21, 656, MenuLevelProgress::kManyMapsSpacing, 900},
      {20, MenuLevelProgress::kFewMapsWidth, 4, 544},
      {5, MenuLevelProgress::kFewMapsWidth, 4, 544},
      {40, 656, MenuLevelProgress::kManyMapsSpacing, 900},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.maps);
    catalogue = {MakeChapter("chapter_dusk", 1, k.maps)};
    Show(1);
    EXPECT_FLOAT_EQ(strip->levelGroup->rect().Width(), k.groupWidth);
    EXPECT_FLOAT_EQ(strip->levelGroup->rect().Height(), 88);
    EXPECT_FLOAT_EQ(strip->layout->spacing(), k.spacing);
    EXPECT_FLOAT_EQ(strip->GetComponent<engine::RectTransform>()->rect().Width(), k.stripWidth);
    // Every cell fits in the group: nothing to scroll, all of them shown.
    EXPECT_LE(strip->layout->contentSize(), k.groupWidth + 1e-3f);
    EXPECT_EQ(strip->layout->activeCellCount(), k.maps);
    engine::GameObject::Destroy(&strip->gameObject());
    Step();
  }
}

TEST_F(MenuLevelProgressStrip, NoChapterForTheLevelLeavesTheStripEmpty) {
  catalogue = {MakeChapter("chapter_dusk", 1, 10)};
  for (const bool withProfile : {true, false}) {
    SCOPED_TRACE(withProfile);
    Show(11);  // past the catalogue
    if (!withProfile) {
      engine::GameObject::Destroy(&strip->gameObject());
      game::CurrentUser::SetMain(nullptr);
      strip = MenuLevelProgress::Build(canvas->transform());
      strip->chapters = &catalogue;
      Step();
    }
    EXPECT_EQ(strip->currentChapter, nullptr);
    EXPECT_EQ(strip->nextChapter, nullptr);
    EXPECT_EQ(strip->imgCurrentMapIcon->sprite(), nullptr);
    EXPECT_EQ(strip->imgNextMapIcon->sprite(), nullptr);
    EXPECT_EQ(strip->layout->numberOfCells(), 0);
    EXPECT_EQ(strip->layout->content()->transform().childCount(), 0);
    engine::GameObject::Destroy(&strip->gameObject());
    Step();
  }
}

TEST_F(MenuLevelProgressStrip, ALongChapterStartsOnTheCurrentLevelAndReusedCellsLookFresh) {
  catalogue = {MakeChapter("chapter_forest", 1, 150, {50, 100, 150})};
  Show(120);
  EXPECT_FLOAT_EQ(strip->cellWidth(), MenuLevelProgress::kMinCellWidth);
  // The current cell sits in the middle of the group.
  MenuLevelProgressCellView* current = Cell(119);
  ASSERT_NE(current, nullptr);
  const auto cell = current->GetComponent<engine::RectTransform>()->GetCanvasCorners();
  const auto group = strip->levelGroup->GetCanvasCorners();
  EXPECT_NEAR((cell[0].x + cell[2].x) / 2, (group[0].x + group[2].x) / 2, 1e-2);
  EXPECT_LT(strip->layout->activeCellCount(), 70);
  ExpectLooks({{118, 0, Done(), nullptr, false},
               {119, MenuLevelProgressCellView::kCurrentGrowth, Current(), nullptr, true},
               {120, 0, Plain(), nullptr, false}});

  // Back at the start every cell comes from the pool and follows its own level only.
  strip->layout->SetScrollPosition(0);
  EXPECT_EQ(strip->layout->firstVisibleIndex(), 0);
  ExpectLooks(
      {{0, 0, Done(), nullptr, false}, {49, MenuLevelProgressCellView::kBossGrowth, Done(), "boss_tick", false}});
  for (int i = strip->layout->firstVisibleIndex(); i <= strip->layout->lastVisibleIndex(); ++i) {
    EXPECT_FALSE(Cell(i)->isPulsing()) << i;
    EXPECT_EQ(Cell(i)->imgStatus->color(), Done()) << i;
  }
  // And forward to the end: the last boss still to beat, the rest plain.
  strip->layout->SetScrollPosition(1e6f);
  ExpectLooks(
      {{149, MenuLevelProgressCellView::kBossGrowth, Plain(), "boss_icon", false}, {148, 0, Plain(), nullptr, false}});
}

// A cell whose bar is an image without a rect transform (laid out by hand, not on the strip) is
// still coloured and marked, for every kind of level; only the growth has nothing to act on.
TEST_F(MenuLevelProgressStrip, ACellWhoseBarHasNoRectIsColouredWithoutGrowing) {
  Show(1);
  MenuLevelProgressCellView* cell = Template();
  engine::GameObject* loose = engine::GameObject::Create("loose bar");
  cell->imgStatus = loose->AddComponent<engine::Image>();
  ASSERT_EQ(loose->GetComponent<engine::RectTransform>(), nullptr);
  ASSERT_NE(cell->anim, nullptr) << "the current level's glow, sized from the bar, is part of the case";
  const Color plain = cell->imgStatus->color();
  struct Case {
    bool boss, current, done;
  };
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, true, false},
                        Case{false, false, true}, Case{false, false, false}}) {
    cell->Init(c.boss, c.current, c.done);
    EXPECT_EQ(cell->imgStatus->color(), c.done ? cell->doneColor : c.current ? cell->currentColor : plain);
    EXPECT_EQ(cell->imgBossIcon->gameObject().activeSelf(), c.boss);
  }
}
