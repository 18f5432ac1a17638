/*
 * Drives the weapon screen through its pages, cells, purchases and closing, against the catalogue
 * that the configuration manager loads. Opening picks the page from the equipped weapon, so the
 * tests set the user's inventory and weapon before they call Open(), then find a weapon's cell
 * with CellOf and press its button. Results are read in three places: the widgets, the user in
 * memory and the profile on disk. The count of profile writes shows that equipping or buying is
 * saved exactly once, and that a refused tap saves nothing.
 */
#include "ui/popup_weapon.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/config_data_manager.hpp"
#include "core/audio_manager.hpp"
#include "engine/ui/scroll_list_view.hpp"
#include "src/ui/item_screens_fixture.hpp"
#include "ui/hero_preview.hpp"
#include "ui/item_cell_view.hpp"
#include "ui/item_cell_view_row.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_warning.hpp"

namespace game::test {

// The weapon screen with the shipped catalogue.
class UiPopupWeapon : public ItemScreens {
 protected:
  PopupWeapon* Open() { return ItemScreens::Open<PopupWeapon>(PopupID::PopupWeapon); }
  // Dereferences the result of the lookup unchecked, so the id must be one the catalogue holds.
  static const GunData& Gun(ItemID id) { return *ConfigDataManager::Instance()->WeaponDataManager().Find(id); }
};

TEST_F(UiPopupWeapon, OpensOnThePageOfTheEquippedWeaponWithItsArrows) {
  struct Case {
    ItemID weapon;
    int page;
    bool prev, next;
  };
  // The first page has no previous arrow, the last has no next arrow, and a page between them
  // shows both.
  const Case cases[] = {{ItemID::WEAPON_SINGLE_STEEL_BOW, 0, false, true},
                        {ItemID::WEAPON_SUPER_1, 3, true, true},
                        {ItemID::WEAPON_BASE_1, 5, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ItemIDName(c.weapon));
    user->inventory[c.weapon] = 1;
    user->weapon = c.weapon;
    PopupWeapon* screen = Open();
    EXPECT_EQ(screen->currentPanel, c.page);
    // The strip of pages moves left by one page width for each page, so page 3 expects -3 *
    // kPageWidth.
    EXPECT_FLOAT_EQ(screen->content->anchoredPosition().x, -PopupItemShelf::kPageWidth * static_cast<float>(c.page));
    EXPECT_EQ(screen->btnPrev->gameObject().activeSelf(), c.prev);
    EXPECT_EQ(screen->btnNext->gameObject().activeSelf(), c.next);
    EXPECT_EQ(screen->txtTab->text(),
              ConfigDataManager::Instance()->WeaponDataManager().weaponGroups[static_cast<std::size_t>(c.page)].name);
    EXPECT_EQ(screen->txtName->text(), Gun(c.weapon).name);
    EXPECT_EQ(screen->skeleton->dressedWeapon, c.weapon) << "the preview holds another weapon";
    // Closes the screen before the next case, because the page is picked again on the next
    // opening.
    Back();
    Seconds(1.0f);
  }
}

TEST_F(UiPopupWeapon, TheArrowsWalkThePagesAndStopAtTheEnds) {
  PopupWeapon* screen = Open();
  // From page 0 the last page is five steps away, so the last two of these seven calls must leave
  // the page as it is.
  for (int i = 0; i < 7; ++i) screen->OnNext();
  EXPECT_EQ(screen->currentPanel, PopupWeapon::kPages - 1);
  EXPECT_FALSE(screen->btnNext->gameObject().activeSelf());
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(screen->content->anchoredPosition().x, -PopupItemShelf::kPageWidth * (PopupWeapon::kPages - 1));
  screen->OnPrev();
  // Samples the strip while it still slides back from the last page, since a settled strip could
  // not show a fractional position.
  Seconds(0.25f);
  const float halfway = screen->content->anchoredPosition().x;
  EXPECT_EQ(halfway, std::round(halfway)) << "the sliding strip is not on whole units";
  for (int i = 0; i < 7; ++i) screen->OnPrev();
  EXPECT_EQ(screen->currentPanel, 0);
  EXPECT_FALSE(screen->btnPrev->gameObject().activeSelf());
}

TEST_F(UiPopupWeapon, EachPageShowsItsGroupThreeToARowAndHidesTheSlotsPastTheEnd) {
  PopupWeapon* screen = Open();
  const std::vector<WeaponGroup>& groups = ConfigDataManager::Instance()->WeaponDataManager().weaponGroups;
  for (int page = 0; page < PopupWeapon::kPages; ++page) {
    const std::size_t items = groups[static_cast<std::size_t>(page)].weaponDataCollection.size();
    engine::ScrollListView& list = *screen->pages[static_cast<std::size_t>(page)]->scroller;
    // Adding 2 before the integer division rounds up: 7 weapons give 9 / 3 = 3 rows, and 6 give 8
    // / 3 = 2.
    EXPECT_EQ(list.numberOfCells(), static_cast<int>((items + 2) / 3)) << "page " << page;
  }
  // The Power page holds 7: its third row shows one weapon and two empty slots.
  screen->OnNext();
  engine::ScrollListView& power = *screen->pages[1]->scroller;
  // Rows exist only around the visible part, so the list goes to its end before row 2 is asked
  // for.
  power.SetScrollPosition(power.maxScrollPosition());
  Seconds(1.0f);
  auto* last = dynamic_cast<ItemCellViewRow*>(power.GetCellViewAtDataIndex(2));
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->cellViews[0]->container->activeSelf());
  // Row 2 starts at weapon 2 * 3 = 6, the seventh and last of the group; its other two slots would
  // be weapons 7 and 8.
  EXPECT_EQ(last->cellViews[0]->txtName->text(), groups[1].weaponDataCollection[6].name);
  EXPECT_FALSE(last->cellViews[1]->container->activeSelf());
  EXPECT_FALSE(last->cellViews[2]->container->activeSelf());
}

TEST_F(UiPopupWeapon, CellsMarkTheEquippedTheOwnedAndTheLockedWithItsPrice) {
  // The iron bow belongs to another page and is owned without being equipped, which the end of the
  // test relies on.
  user->inventory[ItemID::WEAPON_SINGLE_IRON_BOW] = 1;
  user->inventory[ItemID::WEAPON_BURST_GIANT_CRYSTAL] = 1;
  user->weapon = ItemID::WEAPON_BURST_GIANT_CRYSTAL;
  struct Case {
    ItemID weapon;
    bool equipped, locked;
    ItemID currency;  // None: no price shown
    const char* price;
  };
  const Case cases[] = {
      {ItemID::WEAPON_BURST_GIANT_CRYSTAL, true, false, ItemID::None, ""},
      {ItemID::WEAPON_BURST_BRILLIANT_HEAVEN, false, true, ItemID::COIN, "4200"},
      {ItemID::WEAPON_BURST_DARK_NIGHT, false, true, ItemID::GEM, "60"},
  };
  PopupWeapon* screen = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(ItemIDName(c.weapon));
    ItemCellView* cell = CellOf(*screen, c.weapon);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->objEquipped->activeSelf(), c.equipped);
    EXPECT_EQ(cell->objLock->activeSelf(), c.locked);
    // The equipped colour wins over the locked one, and a cell that is neither gets the plain
    // colour.
    EXPECT_EQ(cell->bg->color(), c.equipped ? ItemCellView::kSelect : c.locked ? ItemCellView::kLocked
                                                                               : ItemCellView::kNoSelect);
    EXPECT_EQ(cell->objPrice->activeSelf(), c.currency != ItemID::None);
    if (c.currency != ItemID::None) {
      EXPECT_EQ(cell->imgPrice->item(), c.currency);
      EXPECT_EQ(cell->txtPrice->text(), c.price);
    }
    EXPECT_EQ(cell->icon->item(), c.weapon);
  }
  // An owned weapon of another page, seen on its page.
  screen->OnPrev();
  // Owned but not equipped is the state missing from the table: no mark, no lock and no price.
  ItemCellView* iron = CellOf(*screen, ItemID::WEAPON_SINGLE_IRON_BOW);
  ASSERT_NE(iron, nullptr);
  EXPECT_FALSE(iron->objEquipped->activeSelf());
  EXPECT_FALSE(iron->objLock->activeSelf());
  EXPECT_FALSE(iron->objPrice->activeSelf());
}

TEST_F(UiPopupWeapon, TappingTheEquippedWeaponDoesNothingAndAnotherOwnedOneEquipsItInOneWrite) {
  user->inventory[ItemID::WEAPON_SINGLE_IRON_BOW] = 1;
  PopupWeapon* screen = Open();
  ItemCellView* steel = CellOf(*screen, ItemID::WEAPON_SINGLE_STEEL_BOW);
  ItemCellView* iron = CellOf(*screen, ItemID::WEAPON_SINGLE_IRON_BOW);
  ASSERT_NE(steel, nullptr);
  ASSERT_NE(iron, nullptr);
  // Both baselines are taken after the screen has opened, so that anything saved or played by the
  // opening does not count.
  std::uint64_t before = Writes();
  const std::size_t sounds = AudioManager::Instance()->requestedSounds().size();
  Press(*steel->btnSelect);
  EXPECT_EQ(Writes(), before);
  EXPECT_EQ(AudioManager::Instance()->requestedSounds().size(), sounds) << "the equipped weapon clicked";

  Press(*iron->btnSelect);
  EXPECT_EQ(Writes(), before + 1);
  EXPECT_EQ(user->weapon, ItemID::WEAPON_SINGLE_IRON_BOW);
  // Reads the profile back from disk, since the value in memory alone would not show that the
  // change was saved.
  EXPECT_EQ(ProfileOnDisk()->weapon, ItemID::WEAPON_SINGLE_IRON_BOW);
  // Both cells were fetched before the tap, so this shows that the open screen refreshes the old
  // cell as well as the new one.
  EXPECT_FALSE(steel->objEquipped->activeSelf()) << "the old cell keeps its mark";
  EXPECT_TRUE(iron->objEquipped->activeSelf());
  EXPECT_EQ(screen->txtName->text(), Gun(ItemID::WEAPON_SINGLE_IRON_BOW).name);
  EXPECT_EQ(screen->txtDamage->text(), std::to_string(Gun(ItemID::WEAPON_SINGLE_IRON_BOW).damage));
  EXPECT_EQ(screen->skeleton->dressedWeapon, ItemID::WEAPON_SINGLE_IRON_BOW);
}

TEST_F(UiPopupWeapon, BuyingTakesThePriceAndTheWeaponInOneWriteOrWarnsAndTakesNothing) {
  struct Case {
    ItemID weapon;  // Ironbark Bow: 500 coins; Midnight Volley: 60 gems
    int coins, gems;
    bool bought;
    const char* warning;
  };
  const Case cases[] = {
      {ItemID::WEAPON_SINGLE_IRON_BOW, 500, 0, true, ""},
      {ItemID::WEAPON_SINGLE_IRON_BOW, 499, 1000, false, "Not enough Coin"},
      {ItemID::WEAPON_BURST_DARK_NIGHT, 100000, 59, false, "Not enough Gem"},
      {ItemID::WEAPON_BURST_DARK_NIGHT, 0, 60, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ItemIDName(c.weapon)) + " " + std::to_string(c.coins) + " coins " +
                 std::to_string(c.gems) + " gems");
    const GunData& gun = Gun(c.weapon);
    // The first case buys the iron bow and the second needs it unowned, so ownership is taken back
    // before each case.
    user->inventory[c.weapon] = 0;
    user->inventory[ItemID::WEAPON_BURST_GIANT_CRYSTAL] = 1;
    user->inventory[ItemID::COIN] = c.coins;
    user->inventory[ItemID::GEM] = c.gems;
    // Opens on the weapon's page.
    user->weapon = gun.groupID == WeaponGroup::WeaponGroupID::Simple ? ItemID::WEAPON_SINGLE_STEEL_BOW
                                                                     : ItemID::WEAPON_BURST_GIANT_CRYSTAL;
    // Remembers the weapon equipped before the tap, because a refused purchase must leave it in
    // the hero's hands.
    const ItemID worn = user->weapon;
    PopupWeapon* screen = Open();
    ItemCellView* cell = CellOf(*screen, c.weapon);
    ASSERT_NE(cell, nullptr);
    const std::uint64_t before = Writes();
    Press(*cell->btnSelect);
    // One write has to carry the price, the weapon and the equipping together; with separate
    // writes, a stop between them could leave a profile that has paid and received nothing.
    EXPECT_EQ(Writes(), before + (c.bought ? 1 : 0)) << "a purchase must be one write";
    EXPECT_EQ(WarningText(), c.warning);
    const std::unique_ptr<CurrentUser> disk = ProfileOnDisk();
    ASSERT_NE(disk, nullptr);
    // A price is charged in its own currency only. The iron bow takes 500 of 500 coins and leaves
    // 0, while 499 coins stay 499 even with 1000 gems at hand, because gems do not stand in for
    // coins.
    const int paidCoins = c.bought && gun.priceItem == ItemID::COIN ? gun.price : 0;
    const int paidGems = c.bought && gun.priceItem == ItemID::GEM ? gun.price : 0;
    EXPECT_EQ(user->GetItem(ItemID::COIN), c.coins - paidCoins);
    EXPECT_EQ(user->GetItem(ItemID::GEM), c.gems - paidGems);
    EXPECT_EQ(user->GetItem(c.weapon), c.bought ? 1 : 0);
    // Buying also equips the weapon, without a second tap.
    EXPECT_EQ(user->weapon, c.bought ? c.weapon : worn);
    if (c.bought) {
      EXPECT_EQ(disk->GetItem(ItemID::COIN), c.coins - paidCoins);
      EXPECT_EQ(disk->GetItem(ItemID::GEM), c.gems - paidGems);
      EXPECT_EQ(disk->GetItem(c.weapon), 1);
      EXPECT_EQ(disk->weapon, c.weapon);
      EXPECT_TRUE(cell->objEquipped->activeSelf());
      EXPECT_FALSE(cell->objPrice->activeSelf());
    } else {
      EXPECT_TRUE(cell->objPrice->activeSelf());
    }
    // The warning lies over the weapon screen and takes the back key first, so a refused purchase
    // needs one more press before the screen itself closes.
    if (IsOpen(PopupID::PopupWarning)) Back();
    Seconds(1.0f);
    Back();
    Seconds(1.0f);
  }
}

TEST_F(UiPopupWeapon, AWeaponTheHeroHasNoGunForIsNeitherEquippedNorSold) {
  user->inventory[ItemID::COIN] = 100000;
  user->inventory[ItemID::GEM] = 100000;
  user->inventory[ItemID::WEAPON_ENEMY] = 1;
  PopupWeapon* screen = Open();
  struct Case {
    ItemID weapon;
    bool owned;
  };
  for (const Case c : {Case{ItemID::WEAPON_ENEMY, true}, Case{ItemID::WEAPON_BOSS_1_1, false}}) {
    SCOPED_TRACE(ItemIDName(c.weapon));
    const GunData& gun = Gun(c.weapon);
    EXPECT_FALSE(PopupWeapon::HeroCarries(gun));
    const std::uint64_t before = Writes();
    // Calls Select directly with a hand-made shelf item at 10 coins. With 100000 coins in the
    // inventory, a lack of money cannot be the reason for the refusal, which leaves HeroCarries to
    // explain it. One weapon is owned and the other is not, so both the equip path and the buy
    // path are tried.
    screen->Select({gun.id, gun.name, ItemID::COIN, 10});
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(user->weapon, ItemID::WEAPON_SINGLE_STEEL_BOW);
    EXPECT_EQ(user->GetItem(c.weapon), c.owned ? 1 : 0);
    EXPECT_EQ(user->GetItem(ItemID::COIN), 100000);
  }
  // The counterpart: without it, a HeroCarries that refused every gun would pass the checks above.
  EXPECT_TRUE(PopupWeapon::HeroCarries(Gun(ItemID::WEAPON_BASE_2)));
}

TEST_F(UiPopupWeapon, ScrollingReusesTheRowsItMade) {
  PopupWeapon* screen = Open();
  ItemScroller& page = *screen->pages[0];
  engine::ScrollListView& list = *page.scroller;
  // A long group: 40 weapons, 14 rows.
  const std::vector<ShelfItem> one = page.items;
  // The items were copied first because the loop refills the list by cycling through that copy.
  page.items.clear();
  for (int i = 0; i < 40; ++i) page.items.push_back(one[static_cast<std::size_t>(i) % one.size()]);
  // Cells point straight into page.items, as the comparison with &page.items[39] below shows.
  // Refilling the vector can move its elements, so the list must be reloaded before its cells are
  // used again.
  list.ReloadData();
  Step();
  const auto rowsMade = [&] { return list.content()->gameObject().GetComponentsInChildren<ItemCellViewRow>(true).size(); };
  const auto sweep = [&] {
    // The first pass runs from top to bottom and the second back up, with a frame after each move
    // so the list can swap its rows in both directions.
    for (int pass = 0; pass < 2; ++pass)
      for (float at = 0.0f; at <= list.maxScrollPosition(); at += 37.0f) {
        list.SetScrollPosition(pass == 0 ? at : list.maxScrollPosition() - at);
        Step();
      }
  };
  // The first sweep makes as many rows as ever show at once (a row cut at each edge counts).
  sweep();
  // This count is the ceiling for the later sweeps: once the first has met every position, a
  // further row could only come from building where a spare one should serve.
  const std::size_t made = rowsMade();
  EXPECT_LE(made, 4u);
  sweep();
  sweep();
  EXPECT_EQ(rowsMade(), made) << "scrolling built rows instead of reusing them";
  // The last row, reached by reuse, shows the last weapon.
  list.SetScrollPosition(list.maxScrollPosition());
  Step();
  auto* last = dynamic_cast<ItemCellViewRow*>(list.GetCellViewAtDataIndex(13));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->cellViews[0]->item, &page.items[39]);
  // Item 39 is 13 * 3, the first slot of row 13, and the second slot would be item 40, past the
  // end. A reused row may have shown a weapon there before, so the slot has to be hidden again
  // when the row is filled.
  EXPECT_FALSE(last->cellViews[1]->container->activeSelf());
}

TEST_F(UiPopupWeapon, AFingerDraggingUpOverAPageScrollsItsList) {
  user->inventory[ItemID::WEAPON_BURST_GIANT_CRYSTAL] = 1;
  user->weapon = ItemID::WEAPON_BURST_GIANT_CRYSTAL;  // the Power page: three rows, more than fit
  PopupWeapon* screen = Open();
  engine::ScrollListView& list = *screen->pages[1]->scroller;
  // A list that fits its page has nowhere to scroll, and the check after the drag would then say
  // nothing about dragging.
  ASSERT_GT(list.maxScrollPosition(), 0.0f);
  const auto corners = list.gameObject().GetComponent<engine::RectTransform>()->GetScreenCorners();
  // The average of two opposite corners is the centre of the list on screen.
  const engine::Vector2 middle = (corners[0] + corners[2]) * 0.5f;
  engine.input().QueuePointerDown(middle);
  Step();
  for (int i = 1; i <= 10; ++i) {
    // Ten moves of 12 pixels, one per frame, add up to the 120 pixels at which the finger is
    // lifted. Screen y grows downward, so subtracting moves the finger up.
    engine.input().QueuePointerMove({middle.x, middle.y - 12.0f * static_cast<float>(i)});
    Step();
  }
  engine.input().QueuePointerUp({middle.x, middle.y - 120.0f});
  Seconds(1.0f);
  EXPECT_GT(list.scrollPosition(), 0.0f) << "the drag did not move the list";
  EXPECT_EQ(user->weapon, ItemID::WEAPON_BURST_GIANT_CRYSTAL) << "a drag counted as a tap on a tile";
}

TEST_F(UiPopupWeapon, TheMenuButtonOpensIt) {
  // Goes through the menu scene's own handler, where the other tests open the popup by its id.
  scene->OnWeapons();
  Step();
  EXPECT_TRUE(IsOpen(PopupID::PopupWeapon));
}

TEST_F(UiPopupWeapon, ClosesWithItsButtonAndWithTheBackKey) {
  // The second round also shows that the screen opens again after its button has closed it.
  for (bool byBackKey : {false, true}) {
    PopupWeapon* screen = Open();
    ASSERT_TRUE(IsOpen(PopupID::PopupWeapon));
    if (byBackKey) {
      Back();
    } else {
      Press(*screen->btnClose);
    }
    Seconds(1.0f);
    EXPECT_FALSE(IsOpen(PopupID::PopupWeapon)) << (byBackKey ? "back key" : "close button");
  }
}

}  // namespace game::test
