/*
 * Shows the gift calendar as a recycling list whose rows are drawn from a copy of the configured
 * days. The first showing copies the days and makes this object the list's data source; later ones
 * keep the copy and only refresh the active rows. After each opening a delayed routine scrolls to
 * today's row. Update compares the current day and taken flag with the remembered pair to decide
 * whether the rows need a refresh, and writes the time left.
 */
#include "ui/popup_daily_gift.hpp"

#include <algorithm>

#include "config/config_data_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "profile/current_user.hpp"
#include "ui/daily_gift_cell_view.hpp"
#include "ui/popup_kit.hpp"

namespace game {

namespace {

constexpr int kRowKind = 1;

}  // namespace

// The inner max keeps the upper bound at 0 or more, which std::clamp needs when there are no rows.
// With 7 rows, day 3 gives row 2, day 0 gives row 0 and day 10 gives row 6.
int PopupDailyGift::TodayRow(int day, int rows) { return std::clamp(day - 1, 0, std::max(rows - 1, 0)); }

PopupDailyGift* PopupDailyGift::Make(engine::Transform& parent) {
  const PopupKit::Shell shell = PopupKit::MakeShell(parent, "PopupDailyGift", PopupKit::kTallCardSize, "Daily Gift",
                                                     PopupKit::kTallCardOffset);
  auto* popup = shell.root->gameObject().AddComponent<PopupDailyGift>();
  popup->root = &shell.card->gameObject();
  engine::Transform& card = shell.card->transform();
  popup->btnClose = PopupKit::MakeCloseButton(*shell.card);
  PopupKit::MakeLabel(card, "TxtNextLabel", "Next gift in", {600, 60}, {0, 555}, 40, PopupKit::kMuted,
                      engine::FontStyle::Regular);
  popup->txtNextRewardTime = PopupKit::MakeLabel(card, "TxtNextRewardTime", "...", {600, 80}, {0, 492}, 60,
                                                 PopupKit::kGold);
  engine::RectTransform* viewport = PopupKit::MakeRect(card, "Scroller", {880, 1140}, {0, -140});
  auto* groove = viewport->gameObject().AddComponent<engine::Image>();
  groove->SetColor(engine::Color::FromHex(0x121831));
  groove->SetCornerRadius(22.0f);
  auto* list = viewport->gameObject().AddComponent<engine::ScrollListView>();
  list->SetOrientation(engine::ScrollListView::Orientation::Vertical);
  list->SetSpacing(14.0f);
  list->SetPadding(engine::UiPadding::All(20.0f));
  popup->scroller = list;
  return popup;
}

void PopupDailyGift::OnShow() {
  Popup::OnShow();
  PopupKit::WireClose(btnClose, this);
  engine::ScrollListView* list = scroller.Get();
  if (listDailyGift && list != nullptr) {
    list->RefreshActiveCellViews();
  } else {
    listDailyGift.emplace();
    // The source has to be set before Reload, because reloading the list asks it for the row
    // count, sizes and cells.
    if (list != nullptr) list->SetDataSource(this);
    Reload();
  }
  // Remembers the state the rows were just drawn with, so the next Update does not refresh them
  // again.
  NoteShownState();
  StartCoroutine(IEShow());
}

void PopupDailyGift::NoteShownState() {
  shownDay_ = DailyGiftCellView::CalendarDay();
  shownTaken_ = DailyGiftCellView::TodayTaken();
}

void PopupDailyGift::Reload() {
  if (!listDailyGift) listDailyGift.emplace();
  listDailyGift->clear();
  for (const DailyGiftDataManager::DailyGiftData& day :
       ConfigDataManager::Instance()->DailyGiftDataManager().dailyGiftDataCollection)
    listDailyGift->push_back(day);
  if (engine::ScrollListView* list = scroller.Get()) {
    list->ReloadData();
    list->SetScrollPosition(0.0f);
  }
}

engine::Routine PopupDailyGift::IEShow() {
  co_await engine::WaitForSeconds{1.0f};
  // The day is read after the wait, so a day check during that second still scrolls to the right
  // row.
  const int day = DailyGiftCellView::CalendarDay();
  const int rows = listDailyGift ? static_cast<int>(listDailyGift->size()) : 0;
  if (engine::ScrollListView* list = scroller.Get(); list != nullptr && rows > 0)
    list->JumpToDataIndex(TodayRow(day, rows), 1.0f, engine::Ease::Linear);
}

void PopupDailyGift::Update() {
  if (DailyGiftCellView::CalendarDay() != shownDay_ || DailyGiftCellView::TodayTaken() != shownTaken_) {
    NoteShownState();
    if (engine::ScrollListView* list = scroller.Get()) list->RefreshActiveCellViews();
  }
  CurrentUser* user = CurrentUser::main();
  // With no countdown running, the label keeps its last text, at first "...".
  if (user == nullptr || user->onlineRewardSchedule == nullptr || !user->onlineRewardSchedule->IsCountDown()) return;
  if (engine::Label* label = txtNextRewardTime.Get()) label->SetText(user->onlineRewardSchedule->GetTimer());
}

int PopupDailyGift::GetNumberOfCells(engine::ScrollListView&) {
  return listDailyGift ? static_cast<int>(listDailyGift->size()) : 0;
}

float PopupDailyGift::GetCellViewSize(engine::ScrollListView&, int) { return kRowSize; }

engine::ScrollListCell* PopupDailyGift::GetCellView(engine::ScrollListView& list, int dataIndex) {
  // The builder serves when the list has no spare cell of this kind. A recycled cell may still
  // hold another day, so SetData follows in either case.
  auto* cell = list.GetCellView<DailyGiftCellView>(
      kRowKind, [](engine::Transform& parent) { return DailyGiftCellView::Build(parent, kRowSize); });
  cell->SetData((*listDailyGift)[static_cast<std::size_t>(dataIndex)], dataIndex);
  return cell;
}

}  // namespace game
