/*
 * Checks the screen that announces a new outfit or weapon, which the main scene opens through
 * OnNewOutfit and OnNewWeapon. A plain announcement offers Claim, while an offer for a video shows
 * Get It at once and Lose It after two seconds. The tests set the outcome of the video in `ads`
 * beforehand, then compare the profile in memory with the one on disk. The same popup serves one
 * announcement after another, so each is closed before the next.
 */
#include "ui/popup_new_outfit.hpp"

#include <gtest/gtest.h>

#include "src/ui/item_screens_fixture.hpp"
#include "ui/hero_preview.hpp"
#include "ui/item_icon.hpp"

namespace game::test {

// The new-item screen as the main scene opens it, with scripted videos.
class UiPopupNewOutfit : public ItemScreens {
 protected:
  PopupNewOutfit* Announce() { return Get<PopupNewOutfit>(PopupID::PopupNewOutfit); }
};

TEST_F(UiPopupNewOutfit, TheButtonsFollowTheOfferAndTheDeclineWaitsTwoSeconds) {
  struct Case {
    bool outfit, video;
    bool getIt, claim, loseItLater;
  };
  // The video flag alone decides the buttons: Get It and the late Lose It go with it, and Claim
  // goes with its absence. The kind of item decides the title and the picture.
  const Case cases[] = {{true, true, true, false, true}, {true, false, false, true, false},
                        {false, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outfit ? "outfit" : "weapon") + (c.video ? " for a video" : ""));
    if (c.outfit) {
      scene->OnNewOutfit(ItemID::OUTFIT_CLASSIC_KANA, c.video, {});
    } else {
      scene->OnNewWeapon(ItemID::WEAPON_BURST_DARK_NIGHT, {});
    }
    Step();
    PopupNewOutfit* announce = Announce();
    ASSERT_TRUE(IsOpen(PopupID::PopupNewOutfit));
    EXPECT_EQ(announce->txtTitle->text(), c.outfit ? "NEW OUTFIT" : "NEW WEAPON");
    EXPECT_EQ(Shown(announce->btnGetIt), c.getIt);
    EXPECT_EQ(Shown(announce->btnClaim), c.claim);
    // An outfit is shown on the hero and a weapon as an icon, never both.
    EXPECT_EQ(announce->skeleton->gameObject().activeSelf(), c.outfit);
    EXPECT_EQ(announce->imgArrow->gameObject().activeSelf(), !c.outfit);
    if (!c.outfit) {
      EXPECT_EQ(announce->imgArrow->item(), ItemID::WEAPON_BURST_DARK_NIGHT);
    }
    // 1.8 s and then 0.4 s more put the checks on either side of the two-second mark. In the Claim
    // cases the decline stays hidden at both.
    Seconds(1.8f);
    EXPECT_FALSE(Shown(announce->btnLoseIt)) << "the decline shows before 2 s";
    Seconds(0.4f);
    EXPECT_EQ(Shown(announce->btnLoseIt), c.loseItLater);
    // Called directly because the button is hidden in the Claim cases; it closes the screen
    // whichever kind it is.
    announce->OnLoseIt();
    Seconds(1.0f);
  }
}

TEST_F(UiPopupNewOutfit, AVideoOfferIsGrantedOnlyByAWatchedVideo) {
  struct Case {
    bool watched;
    bool declined;  // Lose It instead of Get It
    bool owned;
    bool warns;
  };
  // In the third row a video would have succeeded, so it shows that declining grants nothing even
  // then.
  const Case cases[] = {{true, false, true, false}, {false, false, false, true}, {true, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declined ? "declined" : c.watched ? "watched" : "no video");
    // The first case grants the outfit and puts it on, so each case takes it away again and saves,
    // which makes memory and disk start out equal.
    user->inventory[ItemID::OUTFIT_ULTIMATE_GHOST] = 0;
    user->outfit = ItemID::OUTFIT_CLASSIC_WARRIOR;
    user->Save();
    ads->videoWatched = c.watched;
    scene->OnNewOutfit(ItemID::OUTFIT_ULTIMATE_GHOST, true, {});
    // Longer than the two-second delay, so that Lose It can be pressed in the declined case.
    Seconds(2.5f);
    PopupNewOutfit* announce = Announce();
    Press(c.declined ? *announce->btnLoseIt : *announce->btnGetIt);
    Seconds(1.0f);
    EXPECT_EQ(user->GetItem(ItemID::OUTFIT_ULTIMATE_GHOST), c.owned ? 1 : 0);
    // A granted outfit is also put on at once; otherwise the old one stays on.
    EXPECT_EQ(user->outfit, c.owned ? ItemID::OUTFIT_ULTIMATE_GHOST : ItemID::OUTFIT_CLASSIC_WARRIOR);
    const std::unique_ptr<CurrentUser> disk = ProfileOnDisk();
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->GetItem(ItemID::OUTFIT_ULTIMATE_GHOST), c.owned ? 1 : 0);
    EXPECT_EQ(disk->outfit, user->outfit);
    EXPECT_EQ(IsOpen(PopupID::PopupWarning), c.warns);
    EXPECT_EQ(IsOpen(PopupID::PopupNewOutfit), c.warns) << "a failed video closed the offer";
    if (c.warns) {
      // After a failed video the player can try again.
      EXPECT_TRUE(announce->btnGetIt->interactable());
      // The first press closes the warning on top and the second closes the offer below it, so the
      // next case starts with neither open.
      Back();
      Seconds(1.0f);
      Back();
      Seconds(1.0f);
    }
  }
}

TEST_F(UiPopupNewOutfit, AWeaponAfterAnOutfitVideoOfferStartsAsAClaim) {
  // A video offer comes first, so that a flag left over from it would give the weapon a Get It
  // button instead of Claim.
  scene->OnNewOutfit(ItemID::OUTFIT_ULTIMATE_GHOST, true, {});
  Step();
  Announce()->OnLoseIt();
  Seconds(1.0f);
  scene->OnNewWeapon(ItemID::WEAPON_BURST_DARK_NIGHT, {});
  Step();
  PopupNewOutfit* announce = Announce();
  EXPECT_FALSE(announce->isHasAds);
  EXPECT_TRUE(Shown(announce->btnClaim));
  EXPECT_FALSE(Shown(announce->btnGetIt));
  Press(*announce->btnClaim);
  Seconds(1.0f);
  EXPECT_EQ(user->GetItem(ItemID::WEAPON_BURST_DARK_NIGHT), 1);
  // Claiming a weapon equips it as well as adding it.
  EXPECT_EQ(user->weapon, ItemID::WEAPON_BURST_DARK_NIGHT);
}

}  // namespace game::test
