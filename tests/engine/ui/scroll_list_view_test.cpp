#include "engine/ui/scroll_list_view.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/ui/scroll_list_cell.hpp"
#include "engine/ui/scroll_list_data_source.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::RectTransform;
using engine::ScrollListCell;
using engine::ScrollListView;
using engine::Vector2;
using Orientation = ScrollListView::Orientation;

namespace {

// A cell that remembers what it was asked to show.
class NumberCell : public ScrollListCell {
 public:
  int shown = -1;
  int refreshes = 0;
  void RefreshCellView() override { ++refreshes; }
};

// `count` cells, each `size` long unless `sizes` says otherwise; counts the cells it builds.
class Numbers : public engine::ScrollListDataSource {
 public:
  int count = 0;
  float size = 50.0f;
  std::vector<float> sizes;
  int built = 0;

  int GetNumberOfCells(ScrollListView&) override { return count; }
  float GetCellViewSize(ScrollListView&, int i) override {
    return i < static_cast<int>(sizes.size()) ? sizes[static_cast<std::size_t>(i)] : size;
  }
  ScrollListCell* GetCellView(ScrollListView& list, int i) override {
    auto* cell = list.GetCellView<NumberCell>(1, [this](engine::Transform& parent) {
      ++built;
      auto* go = engine::GameObject::Create("cell", &parent);
      go->AddComponent<RectTransform>();
      return go->AddComponent<NumberCell>();
    });
    cell->shown = i;
    return cell;
  }
};

// At 540 x 960 the canvas is 1080 x 1920 units and one unit is half a pixel, y flipped.
Vector2 Pixel(Vector2 canvasPoint) { return {canvasPoint.x * 0.5f, 960.0f - canvasPoint.y * 0.5f}; }

}  // namespace

class UiScrollList : public ui_test::UiFixture {
 protected:
  // A list in a viewport of `size` at the canvas centre, on `count` cells of 50 with spacing 10.
  ScrollListView* MakeList(Orientation orientation, Vector2 size, int count) {
    canvas = MakeCanvas();
    viewport = MakeRect("viewport", canvas->transform(), size);
    list = viewport->gameObject().AddComponent<ScrollListView>();
    list->SetOrientation(orientation);
    list->SetSpacing(10);
    numbers.count = count;
    list->SetDataSource(&numbers);
    list->ReloadData();
    return list;
  }

  // Every cell in view shows the index it stands for, in order, and sits where its index says.
  void ExpectCellsInPlace() const {
    const bool horizontal = list->orientation() == Orientation::Horizontal;
    const auto corners = viewport->GetCanvasCorners();
    for (int i = list->firstVisibleIndex(); i <= list->lastVisibleIndex() && i >= 0; ++i) {
      auto* cell = static_cast<NumberCell*>(list->GetCellViewAtDataIndex(i));
      ASSERT_NE(cell, nullptr) << i;
      EXPECT_EQ(cell->shown, i);
      const auto at = cell->GetComponent<RectTransform>()->GetCanvasCorners();
      const float start = 60.0f * static_cast<float>(i) - list->scrollPosition();
      if (horizontal) {
        EXPECT_NEAR(at[0].x - corners[0].x, start, 1e-2) << i;
      } else {
        EXPECT_NEAR(corners[1].y - at[1].y, start, 1e-2) << i;
      }
    }
  }

  // Drags the primary pointer from `from` to `to` (canvas units) over `frames` frames, then lets go.
  void Drag(Vector2 from, Vector2 to, int frames) {
    engine.input().QueuePointerDown(Pixel(from));
    Step();
    for (int f = 1; f <= frames; ++f) {
      engine.input().QueuePointerMove(Pixel(from + (to - from) * (static_cast<float>(f) / static_cast<float>(frames))));
      Step();
    }
    engine.input().QueuePointerUp(Pixel(to));
    Step();
  }

  engine::Canvas* canvas = nullptr;
  RectTransform* viewport = nullptr;
  ScrollListView* list = nullptr;
  Numbers numbers;
};

TEST_F(UiScrollList, AThousandCellsKeepOnlyTheOnesInViewAlive) {
  MakeList(Orientation::Vertical, {400, 600}, 1000);
  // 600 units show 10 cells of a 60 pitch from the top, and at most 11 at once (parts of two at the ends).
  EXPECT_EQ(list->firstVisibleIndex(), 0);
  EXPECT_EQ(list->lastVisibleIndex(), 9);
  EXPECT_FLOAT_EQ(list->contentSize(), 1000 * 60 - 10);
  ExpectCellsInPlace();
  int mostAlive = 0;
  for (float at = 0; at <= list->maxScrollPosition(); at += 37.0f) {
    list->SetScrollPosition(at);
    Step();
    const int alive = list->activeCellCount();
    mostAlive = std::max(mostAlive, alive);
    ASSERT_LE(alive, 11);
    ASSERT_EQ(alive + list->pooledCellCount(), numbers.built);
  }
  ExpectCellsInPlace();
  EXPECT_EQ(mostAlive, 11);
  // Cells leaving are pooled before new ones are asked for, so no more were ever built.
  EXPECT_EQ(numbers.built, 11);
  list->SetScrollPosition(1e9f);
  EXPECT_FLOAT_EQ(list->scrollPosition(), list->maxScrollPosition());
  EXPECT_EQ(list->lastVisibleIndex(), 999);
}

TEST_F(UiScrollList, HorizontalCellsRunLeftToRightAndADragToTheLeftScrollsOn) {
  MakeList(Orientation::Horizontal, {600, 100}, 40);
  ExpectCellsInPlace();
  engine.input().QueuePointerDown(Pixel({540, 960}));
  Step();
  for (int f = 1; f <= 4; ++f) {
    engine.input().QueuePointerMove(Pixel({540.0f - 50.0f * static_cast<float>(f), 960}));
    Step();
  }
  EXPECT_NEAR(list->scrollPosition(), 200, 1e-2);
  ExpectCellsInPlace();
  engine.input().QueuePointerUp(Pixel({340, 960}));
  Steps(2);
  EXPECT_GT(list->velocity(), 0);
  EXPECT_GT(list->scrollPosition(), 200);
  // Across the axis a cell fills the viewport less the padding.
  list->SetPadding({0, 0, 10, 30});
  list->ReloadData();
  const auto cell = list->GetCellViewAtDataIndex(list->firstVisibleIndex())->GetComponent<RectTransform>();
  EXPECT_NEAR(cell->size().y, 60, 1e-3);
  EXPECT_NEAR(cell->GetCanvasCorners()[0].y - viewport->GetCanvasCorners()[0].y, 30, 1e-3);
}

TEST_F(UiScrollList, JumpsPutTheCellAtTheAlignmentPointInsideTheLimits) {
  MakeList(Orientation::Vertical, {400, 600}, 100);
  struct Case {
    float viewport, cell;
    int index;
    float expected;
  };
  // Cell i starts at 60 i; the largest position is 5990 - 600 = 5390.
  const Case cases[] = {
      {0, 0, 10, 600},        // its start at the top
      {0.5f, 0.5f, 10, 325},  // its middle (625) at the viewport's middle (300)
      {1, 1, 10, 50},         // its end (650) at the bottom
      {0.5f, 0.5f, 2, 0},     // cannot centre near the start
      {0, 0, 99, 5390},       // nor put the last one at the top
      {0, 0, 5000, 5390},     // an index past the end means the last cell
      {0, 0, -3, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.index);
    list->SetAlignment(k.viewport, k.cell);
    list->JumpToDataIndex(k.index);
    EXPECT_FLOAT_EQ(list->scrollPosition(), k.expected);
    EXPECT_FLOAT_EQ(list->ScrollPositionForDataIndex(k.index), k.expected);
    ExpectCellsInPlace();
  }
}

TEST_F(UiScrollList, ATweenedJumpEasesOverRealTimeEvenWhenTheGameIsFrozen) {
  MakeList(Orientation::Vertical, {400, 600}, 100);
  engine::Time::SetTimeScale(0.0f);
  list->JumpToDataIndex(20, 0.5f, engine::Ease::Linear);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
  EXPECT_TRUE(list->isTweening());
  Steps(15);  // a quarter of a second: half way
  EXPECT_NEAR(list->scrollPosition(), 600, 1.0);
  Steps(16);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 1200);
  EXPECT_FALSE(list->isTweening());
  ExpectCellsInPlace();
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(UiScrollList, ASlowListSnapsToTheNearestCellAndSaysWhich) {
  MakeList(Orientation::Vertical, {400, 600}, 100);
  list->SetSnapping(true);
  list->SetSnapTween(0.1f, engine::Ease::OutQuad);
  list->SetAlignment(0.5f, 0.5f);  // cell middles meet the viewport's middle (300)
  std::vector<int> snapped;
  engine::Connection watch = list->onSnapped.Connect([&](int i) { snapped.push_back(i); });
  struct Case {
    float from;
    int index;
    float settled;
  };
  // Cell i's middle is at 60 i + 25; at scroll s the viewport's middle is at s + 300.
  const Case cases[] = {
      {0, 5, 25},        // 300: cell 5's middle (325) beats cell 4's (265)
      {700, 16, 685},    // 1000: cell 16's middle (985) beats cell 17's (1045)
      {731, 17, 745},    // 1031: cell 17's middle (1045) beats cell 16's (985)
      {5390, 94, 5365},  // at the end the middle is at 5690, nearest cell 94's (5665)
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.from);
    snapped.clear();
    list->SetScrollPosition(k.from);
    list->SetVelocity(0);  // released at rest
    Steps(10);
    EXPECT_FLOAT_EQ(list->scrollPosition(), k.settled);
    ASSERT_EQ(snapped.size(), 1u);
    EXPECT_EQ(snapped[0], k.index);
  }
  // A drag released fast glides first and snaps once it has slowed down.
  snapped.clear();
  list->SetScrollPosition(1000);
  Drag({540, 960}, {540, 1160}, 4);
  EXPECT_TRUE(snapped.empty());
  Steps(120);
  ASSERT_EQ(snapped.size(), 1u);
  EXPECT_FLOAT_EQ(list->scrollPosition(), list->ScrollPositionForDataIndex(snapped[0]));
  EXPECT_GT(list->scrollPosition(), 1200);
}

TEST_F(UiScrollList, ReleasedVelocityDecaysByTheRatePerSecondAndStopsAtTheEnds) {
  MakeList(Orientation::Vertical, {400, 600}, 1000);
  list->SetScrollPosition(1000);
  list->SetVelocity(1000);
  Steps(60);
  // After a second 13.5 % of the speed is left, and the distance is (1000 - 135) / ln(1 / 0.135).
  EXPECT_NEAR(list->velocity(), 135, 3);
  EXPECT_NEAR(list->scrollPosition(), 1000 + 865 / std::log(1 / 0.135f), 10);
  Steps(600);
  EXPECT_EQ(list->velocity(), 0);
  const float rest = list->scrollPosition();
  Steps(10);
  EXPECT_EQ(list->scrollPosition(), rest);

  list->SetDecelerationRate(0.5f);
  list->SetVelocity(-1e6f);
  Step();
  EXPECT_EQ(list->scrollPosition(), 0);
  EXPECT_EQ(list->velocity(), 0);
  ExpectCellsInPlace();
}

TEST_F(UiScrollList, ADragFollowsThePointerAndWithoutInertiaStopsOnRelease) {
  MakeList(Orientation::Vertical, {400, 600}, 100);
  list->SetScrollPosition(300);
  // Up by 150 units over 5 frames: 1,800 units per second upwards, later cells coming in.
  engine.input().QueuePointerDown(Pixel({540, 900}));
  Step();
  for (int f = 1; f <= 5; ++f) {
    engine.input().QueuePointerMove(Pixel({540, 900.0f + 30.0f * static_cast<float>(f)}));
    Step();
    EXPECT_TRUE(list->isDragging());
    EXPECT_NEAR(list->scrollPosition(), 300 + 30 * f, 1e-2);
  }
  EXPECT_GT(list->velocity(), 500);
  list->SetInertia(false);
  engine.input().QueuePointerUp(Pixel({540, 1050}));
  Step();
  EXPECT_FALSE(list->isDragging());
  EXPECT_EQ(list->velocity(), 0);
  Steps(5);
  EXPECT_NEAR(list->scrollPosition(), 450, 1e-2);
  // A press outside the viewport, or on something drawn over it, does not drag.
  Drag({540, 200}, {540, 400}, 3);
  EXPECT_NEAR(list->scrollPosition(), 450, 1e-2);
  engine::Canvas* popup = MakeCanvas("popup", 5);
  MakeImage("panel", popup->transform(), {1080, 1920});
  Drag({540, 960}, {540, 1160}, 3);
  EXPECT_NEAR(list->scrollPosition(), 450, 1e-2);
}

TEST_F(UiScrollList, ReloadingWithFewerCellsPullsTheListBackAndPoolsTheRest) {
  MakeList(Orientation::Vertical, {400, 600}, 100);
  list->JumpToDataIndex(99);
  ASSERT_EQ(list->lastVisibleIndex(), 99);
  const int alive = list->activeCellCount();
  numbers.count = 5;
  list->ReloadData();
  EXPECT_FLOAT_EQ(list->contentSize(), 290);
  EXPECT_EQ(list->scrollPosition(), 0);
  EXPECT_EQ(list->firstVisibleIndex(), 0);
  EXPECT_EQ(list->lastVisibleIndex(), 4);
  EXPECT_EQ(list->activeCellCount(), 5);
  EXPECT_EQ(list->pooledCellCount(), alive - 5);
  ExpectCellsInPlace();
  // Sizes are read again too.
  numbers.sizes = {100, 20, 100};
  numbers.count = 3;
  list->ReloadData();
  EXPECT_FLOAT_EQ(list->contentSize(), 240);
  numbers.count = 0;
  list->ReloadData();
  EXPECT_EQ(list->activeCellCount(), 0);
  EXPECT_EQ(list->firstVisibleIndex(), -1);
  list->JumpToDataIndex(3);  // nothing to jump to
  EXPECT_EQ(list->scrollPosition(), 0);
}

TEST_F(UiScrollList, RefreshAsksEveryCellInViewOnce) {
  MakeList(Orientation::Horizontal, {600, 100}, 40);
  list->RefreshActiveCellViews();
  int refreshed = 0;
  for (int i = list->firstVisibleIndex(); i <= list->lastVisibleIndex(); ++i)
    refreshed += static_cast<NumberCell*>(list->GetCellViewAtDataIndex(i))->refreshes;
  EXPECT_EQ(refreshed, list->activeCellCount());
  EXPECT_EQ(list->activeCellCount(), 10);
}
