/*
 * Drives the daily gift calendar through its popup and row cells and checks what the rows show,
 * what a claim pays and when the calendar opens. The state under test lives in two shared places,
 * the user's DAY count in the inventory and the "dailygift.collected" flag in the device store,
 * and StartOn sets the day and whether its gift is taken. The popup must be open before a row is
 * looked up, because the lookup goes through its list. Claims are checked in memory and in the
 * saved profile, and then again after waiting, so that a late second payment would show.
 */
#include "ui/popup_daily_gift.hpp"

#include <gtest/gtest.h>

#include "config/config_data_manager.hpp"
#include "engine/ui/scroll_list_view.hpp"
#include "src/ui/daily_screens_fixture.hpp"
#include "ui/daily_gift_cell_view.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_new_outfit.hpp"

namespace game::test {

namespace {


}  // namespace

// Adds the calendar's lookups to the shared fixture. They take 1-based days, while the list and
// SetData take 0-based indexes.
class UiPopupDailyGift : public DailyScreens {
 protected:
  PopupDailyGift* Gift() { return Get<PopupDailyGift>(PopupID::PopupDailyGift); }
  // Opens the calendar and waits out its scroll to today's row.
  PopupDailyGift* OpenAndSettle() {
    popups()->OpenPopup(PopupID::PopupDailyGift);
    Seconds(2.5f);
    return Gift();
  }
  // The row of 1-based `day` in view, or null.
  DailyGiftCellView* Row(int day) {
    // Day 5 is data index 4. A null from the list passes through the cast, so callers assert on
    // the result before using it.
    return dynamic_cast<DailyGiftCellView*>(Gift()->scroller->GetCellViewAtDataIndex(day - 1));
  }
  const DailyGiftDataManager::DailyGiftData& GiftOf(int day) {
    // The lookup result is dereferenced unchecked, so pass a day that the gift table holds; the
    // tests here use 1 to 7.
    return *ConfigDataManager::Instance()->DailyGiftDataManager().GiftOfDay(day);
  }
};

TEST_F(UiPopupDailyGift, EachRowShowsItsStateAgainstTheCalendarDay) {
  struct Case {
    int day;
    bool taken;
    int claimRow;      // 0: no row offers a claim
    int lastTicked;    // rows 1..lastTicked are ticked, the rest not
  };
  // Day 3 untaken ticks rows 1 and 2 and offers row 3; once taken, rows 1 to 3 are ticked and
  // nothing is offered. Days 8 and 12 lie past the table: the seven rows are ticked and none can
  // be claimed, although the flag says untaken.
  const Case cases[] = {{1, false, 1, 0}, {3, false, 3, 2}, {3, true, 0, 3}, {7, false, 7, 6}, {7, true, 0, 7},
                        {8, false, 0, 7}, {12, false, 0, 7}};
  StartOn(1, false);
  // One cell for every row, as the recycling list reuses them: a row must not keep what the
  // previous one showed.
  DailyGiftCellView* cell = DailyGiftCellView::Build(popups()->transform(), PopupDailyGift::kRowSize);
  for (const Case& c : cases) {
    // Day and flag change before the rows are bound again, so SetData has to work out the button
    // and tick from the current state at each call.
    CurrentUser::main()->inventory[ItemID::DAY] = c.day;
    engine::DeviceStore::Get().SetInt("dailygift.collected", c.taken ? 1 : 0);
    for (int day = 1; day <= 7; ++day) {
      cell->SetData(GiftOf(day), day - 1);
      EXPECT_EQ(Shown(cell->btnClaim), day == c.claimRow) << "DAY " << c.day << " taken " << c.taken << " row " << day;
      EXPECT_EQ(Shown(cell->objClaimedTick), day <= c.lastTicked)
          << "DAY " << c.day << " taken " << c.taken << " row " << day;
    }
  }
}

TEST_F(UiPopupDailyGift, ARowShowsOneSlotPerItemAndHidesTheRest) {
  StartOn(1, false);
  DailyGiftCellView* cell = DailyGiftCellView::Build(popups()->transform(), PopupDailyGift::kRowSize);
  // Going from day 7 down to 1 on one cell also catches a slot left visible when a later gift
  // holds fewer items than the one before.
  for (int day : {7, 4, 1}) {
    const auto& gift = GiftOf(day);
    cell->SetData(gift, day - 1);
    EXPECT_EQ(cell->txtDay->text(), "Day " + std::to_string(day));
    for (std::size_t k = 0; k < DailyGiftCellView::kSlots; ++k) {
      // Slots fill from the front: a gift of two items uses slots 0 and 1 and hides the rest.
      const bool filled = k < gift.items.size();
      EXPECT_EQ(cell->imgItem[k]->gameObject().activeSelf(), filled) << "day " << day << " slot " << k;
      EXPECT_EQ(cell->txtValue[k]->gameObject().activeSelf(), filled) << "day " << day << " slot " << k;
      if (filled) {
        EXPECT_EQ(cell->txtValue[k]->text(), std::to_string(gift.values[k]));
      }
    }
  }
}

TEST_F(UiPopupDailyGift, ClaimingCreditsTheWholeRowOnceInOneStoreWrite) {
  StartOn(5, false);  // day 5: 10 gems and 300 coins
  OpenAndSettle();
  // Balances are read just before the claim, so the expected sums don't depend on what the fixture
  // starts with.
  const int coins = Coins();
  const int gems = Gems();
  DailyGiftCellView* today = Row(5);
  ASSERT_NE(today, nullptr);
  ASSERT_TRUE(Shown(today->btnClaim));
  // Counted after the popup has opened, so that writes made while opening are not charged to the
  // claim.
  const std::uint64_t before = Writes();
  Press(*today->btnClaim);
  EXPECT_EQ(Writes(), before + 1) << "the claim took more than one write: a crash between them tears it";
  const engine::KeyValueStore disk = OnDisk();
  // With a single write counted, finding both the flag and the new balances on disk shows that
  // they were saved together.
  EXPECT_EQ(disk.GetInt("dailygift.collected", 0), 1);
  const std::unique_ptr<CurrentUser> saved = ProfileOnDisk();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetItem(ItemID::COIN), coins + 300);
  EXPECT_EQ(saved->GetItem(ItemID::GEM), gems + 10);
  EXPECT_FALSE(Shown(today->btnClaim));
  EXPECT_TRUE(Shown(today->objClaimedTick));

  // The icons that fly to the counters land without crediting again, and a second claim pays nothing.
  today->OnClaim();
  // Long enough for the flying icons to land; a credit on landing or from the repeated claim would
  // push coins past the expected 300 gain.
  Seconds(3.0f);
  EXPECT_EQ(Coins(), coins + 300);
  EXPECT_EQ(Gems(), gems + 10);
}

TEST_F(UiPopupDailyGift, AGiftOfAWeaponOrAnOutfitIsOwnedOnceAfterItsAnnouncementCloses) {
  struct Case {
    int day;
    ItemID item;
    bool isOutfit;
    bool byBackKey;  // closed with the back key (two closes) rather than with Claim
  };
  // Day 6 appears twice so that both ways of closing the announcement are tried on the same
  // outfit.
  const Case cases[] = {{4, ItemID::WEAPON_SINGLE_BLUE_SKY_BOW, false, false},
                        {6, ItemID::OUTFIT_CLASSIC_KANA, true, false},
                        {6, ItemID::OUTFIT_CLASSIC_KANA, true, true}};
  for (const Case c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.day) + (c.byBackKey ? " back key" : " claim"));
    // The second round on day 6 would otherwise start with the outfit from the first, and a count
    // of 1 would no longer prove that this claim granted it.
    CurrentUser::main()->inventory[c.item] = 0;
    StartOn(c.day, false);
    OpenAndSettle();
    DailyGiftCellView* row = Row(c.day);
    ASSERT_NE(row, nullptr);
    Press(*row->btnClaim);
    // The profile is read while the announcement is still open: ownership must come from the claim
    // itself and not wait for the announcement to close.
    const std::unique_ptr<CurrentUser> saved = ProfileOnDisk();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetItem(c.item), 1) << "the item is not in the saved claim";
    ASSERT_TRUE(IsOpen(PopupID::PopupNewOutfit)) << "the new item was not announced";
    auto* announce = Get<PopupNewOutfit>(PopupID::PopupNewOutfit);
    EXPECT_EQ(announce->itemID, c.item);
    EXPECT_EQ(announce->isOutfit, c.isOutfit);
    EXPECT_FALSE(announce->isHasAds);
    EXPECT_TRUE(Shown(announce->btnClaim));
    if (c.byBackKey) {
      Back();
      Seconds(0.5f);
    } else {
      Press(*announce->btnClaim);
    }
    Seconds(1.0f);
    EXPECT_FALSE(IsOpen(PopupID::PopupNewOutfit));
    CurrentUser& user = *CurrentUser::main();
    // Closing may equip the item but must not add another, so the count stays at the 1 already
    // saved by the claim.
    EXPECT_EQ(user.GetItem(c.item), 1) << "the gift was handed over twice";
    EXPECT_EQ(c.isOutfit ? user.outfit : user.weapon, c.item) << "the new item is not worn";
    // Leaves the calendar too, so the next case opens it afresh on its own day.
    Back();
    Seconds(1.0f);
  }
}

TEST_F(UiPopupDailyGift, PastItsLastRowTheCalendarRestsOnTheLastRowWithNothingToClaim) {
  StartOn(9, false);
  PopupDailyGift* gift = OpenAndSettle();
  engine::ScrollListView& list = *gift->scroller;
  // Index 6 is day 7, the last row; day 9 has no row of its own to scroll to.
  EXPECT_FLOAT_EQ(list.scrollPosition(), list.ScrollPositionForDataIndex(6));
  // Walks just the rows in view, both ends included, since a recycling list need not hold a cell
  // for a row outside it.
  for (int i = list.firstVisibleIndex(); i <= list.lastVisibleIndex(); ++i) {
    auto* row = dynamic_cast<DailyGiftCellView*>(list.GetCellViewAtDataIndex(i));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(Shown(row->btnClaim)) << "row " << i + 1;
    EXPECT_TRUE(Shown(row->objClaimedTick)) << "row " << i + 1;
  }
  // The row is clamped at both ends: day 9 of 7 gives index 6 instead of 8, and day 0 gives index
  // 0 instead of -1.
  EXPECT_EQ(PopupDailyGift::TodayRow(9, 7), 6);
  EXPECT_EQ(PopupDailyGift::TodayRow(0, 7), 0);
}

TEST_F(UiPopupDailyGift, ANewDayWhileTheCalendarIsOpenOffersThatDaysGift) {
  StartOn(2, true);
  OpenAndSettle();
  // These cells are kept across the day change on purpose: the later checks read the same objects,
  // so the open list must refresh them in place.
  DailyGiftCellView* next = Row(3);
  DailyGiftCellView* past = Row(2);
  ASSERT_NE(next, nullptr);
  ASSERT_NE(past, nullptr);
  EXPECT_FALSE(Shown(next->btnClaim));
  // The menu's gift button runs the day check under the open calendar once the day has run out.
  EndDay(*CurrentUser::main()->onlineRewardSchedule);
  // Must move the calendar from day 2, taken, to day 3 with its gift unclaimed, without the popup
  // being reopened.
  level->OnCheckDailyGift();
  Step();
  EXPECT_TRUE(Shown(next->btnClaim)) << "the open calendar still shows yesterday";
  EXPECT_TRUE(Shown(past->objClaimedTick));
}

TEST_F(UiPopupDailyGift, TheFirstSceneOfADayOpensThatDaysGift) {
  // Yesterday's gift was taken and its countdown has run out since.
  CurrentUser& user = *CurrentUser::main();
  user.inventory[ItemID::DAY] = 1;
  engine::DeviceStore::Get().SetInt("dailygift.collected", 1);
  EndDay(*user.onlineRewardSchedule);
  // Keeps the mission countdown running, so the gift's day is the one that has ended.
  DayRuns(*user.dailyMissionSchedule, 5);
  // Set before the first frames run, so that the scene sees itself as entered from the splash
  // screen.
  BaseScene::lastSceneName = SceneName::SplashScreen;
  Steps(2);
  // The day has to advance from 1 to 2 before the popup is decided on; judged against day 1, whose
  // gift is taken, there would be nothing to open for.
  EXPECT_EQ(user.GetItem(ItemID::DAY), 2);
  EXPECT_TRUE(IsOpen(PopupID::PopupDailyGift)) << "the scene judged the gift before the day check";
}

}  // namespace game::test
