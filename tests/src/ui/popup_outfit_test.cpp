/*
 * Checks the outfit screen: the page it opens on, what locked cells say, and what a tap on an
 * owned outfit does. The tests edit the inventory and the worn outfit in memory before they open
 * the screen, which takes its page, cells and hero from the profile at that moment. The catalogue
 * is the shipped one, so the page numbers and outfit ids below depend on its content. Saves are
 * counted with Writes(), which shows that a refused tap stores nothing.
 */
#include "ui/popup_outfit.hpp"

#include <gtest/gtest.h>

#include <string>

#include "config/config_data_manager.hpp"
#include "src/ui/item_screens_fixture.hpp"
#include "ui/hero_preview.hpp"

namespace game::test {

// The outfit screen with the shipped catalogue.
class UiPopupOutfit : public ItemScreens {
 protected:
  // The base class is named explicitly because this Open hides the template it calls.
  PopupOutfit* Open() { return ItemScreens::Open<PopupOutfit>(PopupID::PopupOutfit); }
};

TEST_F(UiPopupOutfit, OpensOnThePageOfTheWornOutfitWithTheHeroInIt) {
  struct Case {
    ItemID outfit;
    int page;
    bool prev, next;
  };
  // One outfit from the first, the middle and the last of three pages. The previous arrow is
  // missing on page 0 and the next arrow on page 2, so another page in the catalogue would change
  // the last row.
  const Case cases[] = {{ItemID::OUTFIT_CLASSIC_WARRIOR, 0, false, true},
                        {ItemID::OUTFIT_ULTIMATE_GHOST, 1, true, true},
                        {ItemID::OUTFIT_BASE_2, 2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ItemIDName(c.outfit));
    user->inventory[c.outfit] = 1;
    user->outfit = c.outfit;
    PopupOutfit* screen = Open();
    EXPECT_EQ(screen->currentPanel, c.page);
    EXPECT_EQ(screen->btnPrev->gameObject().activeSelf(), c.prev);
    EXPECT_EQ(screen->btnNext->gameObject().activeSelf(), c.next);
    EXPECT_EQ(screen->skeleton->dressedOutfit, c.outfit);
    EXPECT_EQ(screen->skeleton->dressedWeapon, user->weapon);
    EXPECT_EQ(screen->txtName->text(), ConfigDataManager::Instance()->OutfitDataManager().Find(c.outfit)->name);
    // The page is chosen on opening, so the screen has to close fully before the next outfit is
    // tried.
    Back();
    Seconds(1.0f);
  }
}

TEST_F(UiPopupOutfit, ALockedOutfitSaysHowItIsWonAndATapChangesNothing) {
  OutfitDataManager::SetNewOutfitProgress(40);
  // Fixes which classic outfit is the first one not owned: with the Warrior owned it is Justice
  // Warrior, which shows the 40%. Dark Power is locked too but is not next, so it gets the general
  // text.
  user->inventory[ItemID::OUTFIT_CLASSIC_WARRIOR] = 1;
  user->inventory[ItemID::OUTFIT_CLASSIC_JUSTICE_WARRIOR] = 0;
  user->inventory[ItemID::OUTFIT_CLASSIC_DARK_POWER] = 0;
  PopupOutfit* screen = Open();
  // The first unowned classic outfit is the one the level progress leads to.
  struct Case {
    ItemID outfit;
    const char* text;
  };
  for (const Case c : {Case{ItemID::OUTFIT_CLASSIC_JUSTICE_WARRIOR, "40% won"},
                       Case{ItemID::OUTFIT_CLASSIC_DARK_POWER, "Win levels"}}) {
    ItemCellView* cell = CellOf(*screen, c.outfit);
    ASSERT_NE(cell, nullptr) << ItemIDName(c.outfit);
    EXPECT_TRUE(cell->objLock->activeSelf());
    EXPECT_FALSE(cell->objPrice->activeSelf()) << "outfits are not sold";
    EXPECT_EQ(cell->txtLocked->text(), c.text);
  }
  EXPECT_EQ(screen->txtProgress->text(), "40%");
  // Counted just before the tap, so a save made while opening is not blamed on it. The tap brings
  // up a warning and leaves the worn outfit alone.
  const std::uint64_t before = Writes();
  Press(*CellOf(*screen, ItemID::OUTFIT_CLASSIC_DARK_POWER)->btnSelect);
  EXPECT_EQ(Writes(), before);
  EXPECT_EQ(user->outfit, ItemID::OUTFIT_CLASSIC_WARRIOR);
  EXPECT_TRUE(IsOpen(PopupID::PopupWarning));
  EXPECT_EQ(Get<PopupWarning>(PopupID::PopupWarning)->txtTitle->text(), "Locked");
}

TEST_F(UiPopupOutfit, TappingAnOwnedOutfitWearsItInOneWriteAndDressesThePreview) {
  // Owned but not put on, so the tap has something to change.
  user->inventory[ItemID::OUTFIT_CLASSIC_KANA] = 1;
  PopupOutfit* screen = Open();
  ItemCellView* kana = CellOf(*screen, ItemID::OUTFIT_CLASSIC_KANA);
  ASSERT_NE(kana, nullptr);
  const std::uint64_t before = Writes();
  Press(*kana->btnSelect);
  // Exactly one save: none would lose the choice, and a second would fail the check as well.
  EXPECT_EQ(Writes(), before + 1);
  EXPECT_EQ(ProfileOnDisk()->outfit, ItemID::OUTFIT_CLASSIC_KANA);
  // Both cells are read without reopening the screen, so the press itself must move the mark from
  // one to the other.
  EXPECT_TRUE(kana->objEquipped->activeSelf());
  EXPECT_FALSE(CellOf(*screen, ItemID::OUTFIT_CLASSIC_WARRIOR)->objEquipped->activeSelf());
  EXPECT_EQ(screen->skeleton->dressedOutfit, ItemID::OUTFIT_CLASSIC_KANA);
  EXPECT_EQ(screen->skeleton->dressedWeapon, user->weapon) << "the new skin dropped the weapon";
}

}  // namespace game::test
