// The house advert's card over the game: what it shows, how it counts down, how it closes, and
// that nothing beneath it takes the player's input while it is up.

#include "ui/ad_card_screen.hpp"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "services/house_ads_provider.hpp"
#include "tests/src/ui/level_end_fixture.hpp"
#include "ui/item_icon.hpp"
#include "ui/popup_game_win.hpp"
#include "ui/popup_warning.hpp"

namespace game::test {
namespace {

using State = GameManager::GameState;

// One card promotes an item with a text, the other has only a tip. The last field is the countdown
// in seconds, and the tests' timings rest on it: changing the 5 means reworking the steps that add
// up to less than 5 or just beyond it.
const HouseAd kWeaponCard{"Gilded Hailstorm", "Hold to pour arrows.", "WEAPON_AUTOMATIC_TERMINATOR", "", 5.0f};
const HouseAd kTipCard{"Tip", "", "", "Aim for the head.", 3.0f};

// The level's real popups over house adverts that load at once.
class AdCard : public LevelEnd {
 protected:
  AdCard() { UseAds({kWeaponCard, kTipCard}); }

  // The manager takes ownership, so house is only a borrowed pointer, taken before the move
  // empties owned. A further call replaces the provider and points house at the new one; a copy of
  // the old pointer must not be used after that.
  void UseAds(std::vector<HouseAd> list) {
    auto owned = std::make_unique<HouseAdsProvider>(std::move(list), HouseAdsProvider::Settings{0.0f, false});
    house = owned.get();
    AdsManager::Instance()->SetProvider(std::move(owned));
    house->Update(0.0f);
    screen = AdCardScreen::Instance();
  }
  // Lets the advert manager start the provider and load its cards; interstitials show from level 3.
  void LoadAdverts() {
    SetLevel(3);
    Steps(3);
  }
  // Null counts as not active, so a missing object fails an expectation that it is shown instead
  // of crashing the test.
  bool Active(const engine::GameObject* object) { return object != nullptr && object->activeInHierarchy(); }
  // Opens the win popup and lets its open animation finish.
  PopupGameWin* Win() {
    Run();
    level->SetKilledEnemyCount(4);
    level->ChangeState(State::Win);
    Seconds(0.5f);
    return Get<PopupGameWin>(PopupID::PopupGameWin);
  }

  HouseAdsProvider* house = nullptr;
  AdCardScreen* screen = nullptr;
};

// The two flags are independent: rewarded picks the way the advert is started and whether the
// early-close note shows, while showsItem follows from the card and picks the icon or the tip.
struct CardCase {
  const char* name;
  HouseAd ad;
  bool rewarded;
  bool showsItem;
};

// AdCard is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second testing::Test base.
class AdCardKinds : public AdCard, public ::testing::WithParamInterface<CardCase> {};

TEST_P(AdCardKinds, TheCardIsUpExactlyWhileTheAdvertShowsAndIsFilledFromIt) {
  const CardCase& c = GetParam();
  // Replaces the fixture's two cards with this one, so the advert that comes up can only be the
  // one the case describes.
  UseAds({c.ad});
  LoadAdverts();
  EXPECT_FALSE(AdCardScreen::IsUp()) << "a card before any advert was shown";
  // Counts calls instead of setting a flag, so an answer given twice fails as surely as one never
  // given.
  int answers = 0;
  if (c.rewarded) {
    AdsManager::Instance()->ShowRewardBasedVideo([&](bool) { ++answers; });
  } else {
    AdsManager::Instance()->ShowInterstitial([&] { ++answers; });
  }
  Step();
  ASSERT_TRUE(AdCardScreen::IsUp());
  EXPECT_EQ(screen->txtTitle->text(), c.ad.title);
  EXPECT_EQ(screen->txtText->text(), c.ad.tip.empty() ? c.ad.text : c.ad.tip);
  EXPECT_EQ(Active(&screen->imgItem->gameObject()), c.showsItem);
  EXPECT_EQ(Active(screen->objTip.Get()), !c.showsItem);
  engine::DrawList drawn;
  screen->gameObject().GetComponent<engine::Canvas>()->Submit(drawn);
  // Being active isn't enough for the icon: after a draw its mesh must hold something, and must
  // stay empty on a tip card.
  EXPECT_EQ(screen->imgItem->mesh().empty(), !c.showsItem) << "the promoted item's icon draws nothing";
  EXPECT_EQ(Active(screen->objEarlyCloseNote.Get()), c.rewarded) << "the note that closing early earns nothing";
  house->Update(c.ad.seconds);
  Step();
  EXPECT_FALSE(AdCardScreen::IsUp()) << "the card outlived its countdown";
  EXPECT_EQ(answers, 1);
}

INSTANTIATE_TEST_SUITE_P(Cards, AdCardKinds,
                         ::testing::Values(CardCase{"RewardedWeapon", kWeaponCard, true, true},
                                           CardCase{"InterstitialWeapon", kWeaponCard, false, true},
                                           CardCase{"RewardedTip", kTipCard, true, false},
                                           CardCase{"InterstitialTip", kTipCard, false, false}),
                         [](const ::testing::TestParamInfo<CardCase>& p) { return p.param.name; });

TEST_F(AdCard, TheNumberAndTheBarFollowTheSecondsLeftAndNeverShowZeroWhileUp) {
  bool earned = false;
  AdsManager::Instance()->ShowRewardBasedVideo([&](bool watched) { earned = watched; });
  Step();
  EXPECT_EQ(screen->txtCountdown->text(), "5");
  EXPECT_NEAR(screen->imgCountdown->fillAmount(), 1.0f, 0.02f);
  float lastFill = screen->imgCountdown->fillAmount();
  // From 5 seconds the updates leave about 3.5, 1.5 and 0.3, less the little each step takes.
  // Rounded up, the card reads 4, 2 and 1, while the bar falls to about 0.7, 0.3 and 0.06.
  // Rounding up is what keeps a zero from showing before the end.
  for (const float seconds : {1.5f, 2.0f, 1.2f}) {
    house->Update(seconds);
    Step();
    const float left = house->secondsLeft();
    ASSERT_GT(left, 0.0f);
    EXPECT_EQ(screen->txtCountdown->text(), std::to_string(static_cast<int>(std::ceil(left))));
    EXPECT_NEAR(screen->imgCountdown->fillAmount(), left / kWeaponCard.seconds, 0.001f);
    EXPECT_LT(screen->imgCountdown->fillAmount(), lastFill) << "the bar did not shrink";
    lastFill = screen->imgCountdown->fillAmount();
  }
  EXPECT_EQ(screen->txtCountdown->text(), "1") << "the last second left on the card";
  EXPECT_FALSE(earned);
  house->Update(house->secondsLeft());
  Steps(2);
  EXPECT_TRUE(earned);
  EXPECT_FALSE(AdCardScreen::IsUp());
}

TEST_F(AdCard, ThePausedGameStillCountsTheCardDownInRealTime) {
  Run();
  level->ChangeState(State::Pause);
  Step();
  // Makes sure the scaled clock really stands still; otherwise a card that ran on game time would
  // pass as well.
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  bool earned = false;
  AdsManager::Instance()->ShowRewardBasedVideo([&](bool watched) { earned = watched; });
  Seconds(2.0f);
  ASSERT_TRUE(AdCardScreen::IsUp());
  EXPECT_NEAR(house->secondsLeft(), 3.0f, 0.1f) << "two real seconds did not pass on the card";
  // About 3 seconds are left, so 3.2 more carry the card past its end with a margin for frame
  // rounding.
  Seconds(3.2f);
  EXPECT_TRUE(earned) << "the card stood still while the game was paused";
  EXPECT_FALSE(AdCardScreen::IsUp());
}

TEST_F(AdCard, TheWinPopupsDoublingClosedByTheXEarnsNothingAndWarns) {
  PopupGameWin* win = Win();
  // Time for the win popup to settle before the balance is read, so that coins still arriving from
  // the win itself aren't taken for the advert's.
  Seconds(3.0f);
  const int coins = Coins();
  int closedEarly = 0;
  house->SetOnClosedEarly([&] { ++closedEarly; });
  Press(*win->btnX2Coin);
  ASSERT_TRUE(AdCardScreen::IsUp());
  // Two of the five seconds are watched, which makes the press on the X an early close.
  house->Update(2.0f);
  Press(*screen->btnClose);
  EXPECT_FALSE(AdCardScreen::IsUp());
  EXPECT_EQ(closedEarly, 1);
  // The wait comes before the balance is compared, so a payment that arrived late would still be
  // caught.
  Seconds(3.0f);
  EXPECT_EQ(Coins(), coins) << "a card closed early paid out";
  ASSERT_TRUE(IsOpen(PopupID::PopupWarning));
  EXPECT_EQ(Get<PopupWarning>(PopupID::PopupWarning)->txtDesc->text(), "Video ads is not ready yet.Please try again!");
  EXPECT_TRUE(win->btnX2Coin->gameObject().activeSelf()) << "the doubling is still on offer";
}

TEST_F(AdCard, TheWinPopupsDoublingWatchedToTheEndPaysTheCoinsAgain) {
  PopupGameWin* win = Win();
  Seconds(3.0f);
  const int coins = Coins();
  const int reward = win->enemyCoin + win->bossCoin;
  // With a reward of 0 the final comparison would hold even if nothing had been paid.
  ASSERT_GT(reward, 0);
  Press(*win->btnX2Coin);
  ASSERT_TRUE(AdCardScreen::IsUp());
  house->Update(kWeaponCard.seconds);
  Seconds(3.0f);
  EXPECT_FALSE(AdCardScreen::IsUp());
  EXPECT_EQ(Coins(), coins + reward);
  EXPECT_FALSE(IsOpen(PopupID::PopupWarning));
}

TEST_F(AdCard, NeitherAPopupNorTheLevelNorTheBackKeyReactsWhileTheCardIsUp) {
  PopupGameWin* win = Win();
  Seconds(3.0f);
  LoadAdverts();
  AdsManager::Instance()->ShowInterstitial([] {});
  Step();
  ASSERT_TRUE(AdCardScreen::IsUp());
  Press(*win->btnNextLevel);
  EXPECT_FALSE(win->isClosing) << "the win popup's button took a tap through the card";
  // Opened while the card is up, this popup is the one the back key would close. The same key is
  // pressed again after the card has gone and must then close it, which shows that the card alone
  // held it back.
  PopupManager::Instance()->OpenPopup(PopupID::PopupWarning);
  Seconds(0.5f);
  Back();
  Step();
  EXPECT_FALSE(Get<PopupWarning>(PopupID::PopupWarning)->isClosing) << "the back key closed a popup beneath";
  Press(*screen->btnClose);
  EXPECT_FALSE(AdCardScreen::IsUp());
  Back();
  Step();
  EXPECT_TRUE(Get<PopupWarning>(PopupID::PopupWarning)->isClosing) << "without the card the back key closes the top popup";
}

TEST_F(AdCard, ATapOnTheLevelUnderTheCardIsNoShot) {
  Run();
  Tap();
  Step();
  // The control half of the test: unless a tap reaches the level without a card, the last
  // expectation would hold for the wrong reason.
  ASSERT_TRUE(input->press) << "the tap does not reach the level even without a card";
  LoadAdverts();
  AdsManager::Instance()->ShowInterstitial([] {});
  Step();
  ASSERT_TRUE(AdCardScreen::IsUp());
  Tap();
  Step();
  EXPECT_FALSE(input->press);
}

}  // namespace
}  // namespace game::test
