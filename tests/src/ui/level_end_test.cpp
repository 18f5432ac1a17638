// The end of a level: the win and lose steps of the level controller and the popups they open.

#include <gtest/gtest.h>

#include "actors/boss.hpp"
#include "config/config_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/log_capture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "level/map.hpp"
#include "profile/true_time.hpp"
#include "services/game_notifications_manager.hpp"
#include "services/house_ads_provider.hpp"
#include "tests/src/services/recording_notifications.hpp"
#include "tests/src/ui/level_end_fixture.hpp"
#include "ui/popup_game_lose.hpp"
#include "ui/popup_game_win.hpp"
#include "ui/popup_new_outfit.hpp"
#include "ui/popup_pause.hpp"
#include "ui/popup_quit_game.hpp"
#include "ui/popup_reborn.hpp"
#include "ui/popup_warning.hpp"

namespace game::test {
namespace {

using State = GameManager::GameState;

// Drives the level controller by hand through ChangeState on a profile that starts at level 1.
// Tests with several cases close their popups and return to State::Start at the end of a round, so
// the next round can run the level again. The profile is not reset between rounds: levels, coins
// and failures add up, so most checks compare with a value noted at the start.
class LevelEndFlow : public LevelEnd {
 protected:
  // Plays the level to its win and lets the win popup open completely.
  PopupGameWin* Win() {
    Run();
    level->ChangeState(State::Win);
    Seconds(0.5f);
    return Get<PopupGameWin>(PopupID::PopupGameWin);
  }
  // Present stops the test with a message when no map is loaded, so callers can set fields on the
  // result directly.
  Map* map() { return &Present(level->mapManager->currentMap(), "the current map"); }
  // Gives the current level a saved checkpoint and the attempt `current` of `total`.
  void ReachCheckpoint(int current, int total) {
    // The same numbers go into the saved record of level 1 and into the live map manager. With
    // only one of them set, the two would tell different stories about how far the player came.
    CurrentUser::main()->UpdateLevelStatistic(1, [&](LevelStatistic& r) {
      r.current_checkpoint = current;
      r.total_checkpoint = total;
    });
    level->mapManager->current_checkpoint = current;
    level->mapManager->total_checkpoint = total;
  }
};

TEST_F(LevelEndFlow, AWinRecordsTheLevelCountsTheCoinsAndLeadsToTheNext) {
  int reloads = 0;
  // The scene's loader only counts, so the test sees when the reload comes without losing the
  // level it is still checking.
  engine::World::Current().RegisterScene("SampleScene", [&] { ++reloads; });
  const int before = Coins();
  engine::LogCapture capture;
  level->EnemyCount = 12;
  PopupGameWin* win = nullptr;
  Run();
  level->SetKilledEnemyCount(12);
  level->ChangeState(State::Win);
  Seconds(0.5f);
  win = Get<PopupGameWin>(PopupID::PopupGameWin);
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(IsOpen(PopupID::PopupGameWin));
  EXPECT_TRUE(capture.Contains("---------------> Win"));
  EXPECT_EQ(CurrentUser::main()->level(), 2) << "the win recorded the level";
  EXPECT_FALSE(win->objBossReward->activeSelf());
  EXPECT_TRUE(win->objEnemyReward->activeSelf());
  // Twelve kills make 120 coins, which is 10 for each. The figure is already complete here, while
  // the text and the balance catch up during the wait below.
  EXPECT_EQ(win->enemyCoin, 120);
  Seconds(4.0f);  // rows count up (2.4 s) and the coins fly in
  EXPECT_EQ(win->txtCoinEnemyCount->text(), "+120");
  EXPECT_EQ(Coins() - before, 120);
  Press(*win->btnNextLevel);
  // The other way out is switched off as soon as one is taken, so a second tap cannot leave the
  // popup twice.
  EXPECT_FALSE(win->btnDone->interactable());
  Seconds(0.6f);
  // The reload must not come with the tap. It is still missing after 0.6 s and has happened 0.4 s
  // later, once the popup has closed.
  EXPECT_EQ(reloads, 0);
  Seconds(0.4f);
  EXPECT_EQ(AdsManager::Instance()->interstitialsAsked(), 1);
  EXPECT_EQ(reloads, 1) << "the close reloads the main scene";
}

TEST_F(LevelEndFlow, WinningTheLastLevelOfTheCatalogueLeadsToComingSoon) {
  // The fixture's catalogue holds one level: winning it leaves the profile beyond the end.
  PopupGameWin* win = Win();
  ASSERT_NE(win, nullptr);
  // The win alone moves the profile to level 2, before the popup is closed.
  EXPECT_EQ(CurrentUser::main()->level(), 2);
  win->Close();  // as Next would; the reload is not registered in this test
  Seconds(1.0f);
  level->ChangeState(State::Start);
  Step();
  // The tap that would start a level opens the coming-soon popup, and the state must stay at Start
  // because there is no level to run.
  Tap();
  Step();
  EXPECT_TRUE(IsOpen(PopupID::PopupComingSoon));
  EXPECT_EQ(level->State(), State::Start);
}

TEST_F(LevelEndFlow, TheDoublingGrantsEachRowAgainOrWarnsWhenNoVideo) {
  struct Case {
    bool watched;
    int gained;
    bool warns;
  };
  // The boss brings 250 coins and three kills bring 30, together 280. A watched video grants both
  // rows again and makes 560, while a failed one leaves 280 and opens the warning.
  for (const Case& c : {Case{true, 2 * (250 + 30), false}, Case{false, 250 + 30, true}}) {
    SCOPED_TRACE(c.watched ? "watched" : "no video");
    ads->videoWatched = c.watched;
    // No outfit offer may come over the win popup and take the tap.
    OutfitDataManager::SetNewOutfitProgress(0);
    Run();
    // The flag is set on the map that is now loaded, before the win, which reads it to decide on
    // the boss finish and the boss row.
    map()->isBossMap = true;
    level->EnemyCount = 3;
    level->SetKilledEnemyCount(3);
    const int before = Coins();
    level->ChangeState(State::Win);
    Seconds(6.0f);  // 2 s boss finish, the open, the 5 s count of the boss row is not waited for
    PopupGameWin* win = Get<PopupGameWin>(PopupID::PopupGameWin);
    ASSERT_TRUE(IsOpen(PopupID::PopupGameWin));
    Press(*win->btnX2Coin);
    EXPECT_EQ(IsOpen(PopupID::PopupWarning), c.warns);
    EXPECT_TRUE(win->btnX2Coin->interactable());
    EXPECT_EQ(win->btnDone->gameObject().activeSelf(), c.watched);
    // The long wait lets the counters end and the coins land. The balance is short until then.
    Seconds(8.0f);
    EXPECT_EQ(Coins() - before, c.gained);
    if (c.watched) {
      EXPECT_EQ(win->txtCoinBossCount->text(), "+500");
    }
    if (c.warns) Get<Popup>(PopupID::PopupWarning)->Close();
    win->Close();
    Seconds(1.0f);
    level->ChangeState(State::Start);
    Step();
  }
}

// The doubling by one of our own adverts: the coins come twice only once its countdown has run
// out; the player closing the card before that gets the single coins and the warning.
TEST_F(LevelEndFlow, TheDoublingByAHouseAdvertCreditsAfterTheCountdownAndNothingWhenClosedEarly) {
  auto owned = std::make_unique<HouseAdsProvider>(std::vector<HouseAd>{{"Tip", "", "", "Aim for the head.", 5.0f}},
                                                  HouseAdsProvider::Settings{0.5f, false});
  // The provider is handed over to the manager in the next step, so a plain pointer is kept to ask
  // for its state and to close the card.
  HouseAdsProvider* house = owned.get();
  AdsManager::Instance()->SetProvider(std::move(owned));
  for (const bool closeEarly : {false, true}) {
    SCOPED_TRACE(closeEarly ? "closed early" : "watched");
    Run();
    level->EnemyCount = 3;
    level->SetKilledEnemyCount(3);
    const int before = Coins();
    // A watched video is also counted as an item in the profile. The count must go up by one for
    // the full countdown and stay put for a card closed early.
    const int videos = CurrentUser::main()->GetItem(ItemID::VIDEO_ADS);
    level->ChangeState(State::Win);
    Seconds(4.0f);  // the rows count and the coins fly in
    PopupGameWin* win = Get<PopupGameWin>(PopupID::PopupGameWin);
    ASSERT_EQ(Coins() - before, 30);
    ASSERT_EQ(house->state(), HouseAdsProvider::State::Ready);
    Press(*win->btnX2Coin);
    EXPECT_TRUE(house->showingRewarded());
    // The countdown is 5 s. Both waits end before it does, so the check that follows sees the card
    // still up in either case.
    Seconds(closeEarly ? 2.0f : 4.5f);
    EXPECT_EQ(Coins() - before, 30) << "nothing is credited while the card is up";
    if (closeEarly) house->Close();
    // For the watched case this carries the countdown past its end and leaves time for the second
    // 30 coins to land, which makes 60.
    Seconds(4.0f);
    EXPECT_EQ(IsOpen(PopupID::PopupWarning), closeEarly);
    EXPECT_EQ(Coins() - before, closeEarly ? 30 : 60);
    EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::VIDEO_ADS) - videos, closeEarly ? 0 : 1);
    if (closeEarly) Get<Popup>(PopupID::PopupWarning)->Close();
    win->Close();
    Seconds(1.0f);
    level->ChangeState(State::Start);
    Step();
  }
}

TEST_F(LevelEndFlow, AWinWithoutKillsShowsNoRowsAndGrantsNothing) {
  const int before = Coins();
  PopupGameWin* win = Win();
  ASSERT_NE(win, nullptr);
  EXPECT_FALSE(win->objBossReward->activeSelf());
  EXPECT_FALSE(win->objEnemyReward->activeSelf());
  // The scripted video is watched to its end here, so a balance that does not move shows that
  // doubling nothing gives nothing.
  Press(*win->btnX2Coin);
  Seconds(3.0f);
  EXPECT_EQ(Coins(), before);
}

TEST_F(LevelEndFlow, OutfitProgressOverAHundredHandsTheOutfitOverAndKeepsTheRest) {
  struct Case {
    int before;
    int after;
    int stored;
    bool granted;
  };
  const OutfitDataManager& outfits = ConfigDataManager::Instance()->OutfitDataManager();
  // With 20 points for the win, 40 becomes 60 and no outfit is due. 90 becomes 110, which offers
  // the outfit and stores the 10 points left over.
  for (const Case& c : {Case{40, 60, 60, false}, Case{90, 110, 10, true}}) {
    SCOPED_TRACE(c.before);
    // The next outfit is looked up before the win, because the win may move the progress on and
    // the offer has to be for this one.
    const OutfitData* next = outfits.NextRewardOutfit();
    ASSERT_NE(next, nullptr);
    const bool ownedBefore = OutfitDataManager::IsOwned(*next);
    Run();
    // The win adds the shipped 20 points of a normal level.
    OutfitDataManager::SetNewOutfitProgress(c.before);
    level->ChangeState(State::Win);
    // Two frames are enough to open the popup but not to fill the bar, so the bar can still be
    // seen at the old value.
    Steps(2);
    EXPECT_EQ(level->lastProgressOutfit, c.before);
    PopupGameWin* win = Get<PopupGameWin>(PopupID::PopupGameWin);
    EXPECT_FLOAT_EQ(win->imgNewOutfitProgress->fillAmount(), c.before / 100.0f);
    Seconds(1.5f);
    // The bar stops at full while the text goes on: 110 points fill it to 1.0 and read 110%.
    EXPECT_NEAR(win->imgNewOutfitProgress->fillAmount(), std::min(1.0f, c.after / 100.0f), 0.01f);
    EXPECT_EQ(win->txtNewOutfitProgress->text(), std::to_string(c.after) + "%");
    EXPECT_EQ(OutfitDataManager::NewOutfitProgress(), c.stored);
    // The outfit is offered for a video: it is the player's once the video is watched.
    EXPECT_EQ(IsOpen(PopupID::PopupNewOutfit), c.granted);
    if (c.granted) {
      auto* offer = Get<PopupNewOutfit>(PopupID::PopupNewOutfit);
      EXPECT_EQ(offer->itemID, next->id);
      EXPECT_TRUE(offer->isHasAds && offer->isOutfit);
      EXPECT_EQ(OutfitDataManager::IsOwned(*next), ownedBefore) << "handed over before the video";
      Press(*offer->btnGetIt);
      Seconds(1.0f);
    }
    // Only a change of owner counts, so an outfit that was owned before the round would not pass
    // as granted.
    EXPECT_EQ(OutfitDataManager::IsOwned(*next) && !ownedBefore, c.granted);
    if (IsOpen(PopupID::PopupWarning)) Get<Popup>(PopupID::PopupWarning)->Close();
    win->Close();
    Seconds(1.0f);
    level->ChangeState(State::Start);
    Step();
  }
}

TEST_F(LevelEndFlow, ALossCountsAFailureAndOffersTheReviveOnlyWhenFarEnough) {
  struct Case {
    int current;
    int total;
    int rebornCount;
    bool revive;
  };
  // 0.5 is the line: 2 of 5 falls short, exactly half qualifies, a spent revive never does.
  const Case cases[] = {{2, 5, 0, false}, {3, 5, 0, true}, {2, 4, 0, true}, {3, 5, 1, false}, {0, 1, 0, false}};
  // The shares are 0.4, 0.6, 0.5, 0.6 with the revive already used, and 0. One of the two popups
  // has to open in every case, and not both.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.total) + " revives " +
                 std::to_string(c.rebornCount));
    Run();
    ReachCheckpoint(c.current, c.total);
    level->rebornCount = c.rebornCount;
    // The failures add up over the rounds, so the count is noted each time and must grow by one
    // whichever popup opens.
    const int failed = CurrentUser::main()->sessions[1].failedCount;
    level->ChangeState(State::Lose);
    Step();
    EXPECT_EQ(CurrentUser::main()->sessions[1].failedCount, failed + 1);
    EXPECT_EQ(IsOpen(PopupID::PopupReborn), c.revive);
    EXPECT_EQ(IsOpen(PopupID::PopupGameLose), !c.revive);
    // The revive is counted when it is offered, not when it is paid for, so the count has gone up
    // although no button was pressed.
    EXPECT_EQ(level->rebornCount, c.rebornCount + (c.revive ? 1 : 0));
    for (PopupID id : {PopupID::PopupReborn, PopupID::PopupGameLose}) {
      if (!IsOpen(id)) continue;
      auto* popup = Get<Popup>(id);
      // Closing the revive popup untaken would lead on to the lose popup, which would then be in
      // the way of the next case.
      popup->onClose.RemoveAllListeners();
      popup->Close();
    }
    Seconds(1.0f);
    level->ChangeState(State::Start);
    Step();
  }
}

TEST_F(LevelEndFlow, ABossMapOffersTheReviveWhileTheBossIsWeak) {
  struct Case {
    float health;
    bool revive;
  };
  // The bar is made here and given to the scene, and its fill amount serves as the boss's health.
  auto* bar = engine::GameObject::Create("BossBar")->AddComponent<engine::Image>();
  scene->imgBossHealth = bar;
  for (const Case& c : {Case{0.8f, false}, Case{0.69f, true}}) {
    Run();
    map()->isBossMap = true;
    bar->SetFillAmount(c.health);
    level->rebornCount = 0;
    // The rule is asked directly and no loss is played, so no popup has to be cleared away between
    // the two cases.
    EXPECT_EQ(level->IsCanRevive(), c.revive) << c.health;
    level->ChangeState(State::Start);
    Step();
  }
}

TEST_F(LevelEndFlow, TheReviveCountdownRunsOnRealTimeAndRunsOutToTheLosePopup) {
  Run();
  ReachCheckpoint(3, 4);
  level->ChangeState(State::Lose);
  Step();
  auto* reborn = Get<PopupReborn>(PopupID::PopupReborn);
  ASSERT_TRUE(IsOpen(PopupID::PopupReborn));
  engine::Time::SetTimeScale(0.0f);  // a frozen game does not stop the count
  // The waits add up to 0.3, 1.3, 2.3, 5.3, 6.3 and 7.3 s. They sit away from the full seconds, so
  // a frame more or less does not change the number on show. The refusal appears with the 3, and
  // the popup stays for one more second after the 0.
  Seconds(0.3f);
  EXPECT_EQ(reborn->txtTime->text(), "5");
  EXPECT_FALSE(reborn->objNoThanks->activeSelf());
  Seconds(1.0f);
  EXPECT_EQ(reborn->txtTime->text(), "4");
  Seconds(1.0f);
  EXPECT_EQ(reborn->txtTime->text(), "3");
  EXPECT_TRUE(reborn->objNoThanks->activeSelf());
  Seconds(3.0f);
  EXPECT_EQ(reborn->txtTime->text(), "0");
  EXPECT_TRUE(IsOpen(PopupID::PopupReborn));
  Seconds(1.0f);
  EXPECT_TRUE(reborn->isClosing);
  Seconds(1.0f);
  EXPECT_FALSE(IsOpen(PopupID::PopupReborn));
  EXPECT_TRUE(IsOpen(PopupID::PopupGameLose)) << "a revive not taken leads to the lose popup";
  EXPECT_EQ(level->State(), State::Lose);
}

TEST_F(LevelEndFlow, GemsPayForTheReviveExactlyOrTheCountPausesForTheWarning) {
  struct Case {
    int gems;
    bool revives;
  };
  // The revive costs 50 gems, so the two cases are the exact price and one gem short of it.
  for (const Case& c : {Case{50, true}, Case{49, false}}) {
    SCOPED_TRACE(c.gems);
    CurrentUser::main()->SetItem(ItemID::GEM, c.gems);
    Run();
    ReachCheckpoint(3, 4);
    // The offer in the round before used up the revive, so without this reset the second case
    // would go straight to the lose popup.
    level->rebornCount = 0;
    level->ChangeState(State::Lose);
    Step();
    auto* reborn = Get<PopupReborn>(PopupID::PopupReborn);
    Seconds(0.5f);
    ASSERT_TRUE(reborn->isCounting());
    // The gems go and the revive is marked at the tap, while the popup itself needs another second
    // to close.
    Press(*reborn->btnGem);
    EXPECT_EQ(Gems(), c.revives ? 0 : c.gems);
    EXPECT_EQ(reborn->isRevive, c.revives);
    if (c.revives) {
      Seconds(1.0f);
      EXPECT_FALSE(IsOpen(PopupID::PopupReborn));
      EXPECT_FALSE(IsOpen(PopupID::PopupGameLose)) << "a paid revive goes on with the level";
      EXPECT_TRUE(level->updateList.empty() || level->State() != State::Lose);
      continue;
    }
    ASSERT_TRUE(IsOpen(PopupID::PopupWarning));
    EXPECT_EQ(Get<PopupWarning>(PopupID::PopupWarning)->txtDesc->text(), "Not enough Gem");
    // Two seconds would take the count down by two, so an unchanged text shows that it is standing
    // still.
    const std::string shown = reborn->txtTime->text();
    Seconds(2.0f);
    EXPECT_EQ(reborn->txtTime->text(), shown) << "the count waits while the warning is up";
    EXPECT_FALSE(reborn->isCounting());
    Press(*Get<PopupWarning>(PopupID::PopupWarning)->btnClose);
    Seconds(1.0f);
    EXPECT_TRUE(reborn->isCounting()) << "closing the warning resumes the count";
    EXPECT_TRUE(reborn->btnGem->interactable());
    // The lose popup that follows an untaken revive is not wanted here, so the listeners are
    // dropped before the close.
    reborn->onClose.RemoveAllListeners();
    reborn->Close();
    Seconds(1.0f);
  }
}

TEST_F(LevelEndFlow, TheBackKeyDuringTheCountdownRefusesTheRevive) {
  Run();
  ReachCheckpoint(3, 4);
  level->ChangeState(State::Lose);
  Step();
  Seconds(1.0f);
  // The key counts as a refusal, so the outcome is the same as when the countdown runs out: the
  // lose popup follows.
  Back();
  Seconds(1.0f);
  EXPECT_FALSE(IsOpen(PopupID::PopupReborn));
  EXPECT_TRUE(IsOpen(PopupID::PopupGameLose));
}

TEST_F(LevelEndFlow, TheSkipIsNeverOfferedOnAFirstLossAndAlwaysFromTheFifth) {
  struct Case {
    int failed;
    float chance;
  };
  // The values grow by 0.3 for each loss after the first. Five losses give 1.2, and a chance above
  // 1 can no longer miss.
  for (const Case& c : {Case{1, 0.0f}, Case{2, 0.3f}, Case{4, 0.9f}, Case{5, 1.2f}})
    EXPECT_NEAR(PopupGameLose::SkipChance(c.failed), c.chance, 1e-5f) << c.failed;
  // Only the two certain ends are tried on the popup itself. With two to four losses the button
  // depends on a random draw.
  for (int failed : {1, 5}) {
    CurrentUser::main()->UpdateLevelStatistic(1, [&](LevelStatistic& r) { r.failedCount = failed; });
    popups()->OpenPopup(PopupID::PopupGameLose);
    auto* lose = Get<PopupGameLose>(PopupID::PopupGameLose);
    EXPECT_EQ(lose->btnSkipLevel->gameObject().activeSelf(), failed >= 5) << failed;
    lose->onClose.RemoveAllListeners();
    lose->Close();
    Seconds(1.0f);
  }
}

TEST_F(LevelEndFlow, EndOfLevelShopsComeEveryFewLevelsButNeverOnBossMaps) {
  struct Case {
    int level;
    bool boss;
    bool shop;
  };
  // The shipped period is 5.
  const Case cases[] = {{1, false, false}, {5, false, false}, {6, false, true},
                        {11, false, true}, {16, false, true}, {16, true, false}};
  // The level needs its first frames before there is a current map for the loop to mark.
  Steps(2);
  // After level 1 the shop comes every five levels, at 6, 11 and 16. Level 16 is tried twice, so
  // the boss flag is the one difference between its two answers.
  for (const Case& c : cases) {
    SetLevel(c.level);
    map()->isBossMap = c.boss;
    EXPECT_EQ(level->IsShowEndGameShop(), c.shop) << c.level << (c.boss ? " boss" : "");
  }
}

TEST_F(LevelEndFlow, TheDailyGiftDayAdvancesOncePerCountdown) {
  RecordingNotifications reminders;
  const DateTime start = DateTime::FromCivil(2027, 3, 1, 10);
  // The clock stands still at the start time, so the delivery times can be compared exactly
  // further down.
  GameNotificationsManager::SetClock([start] { return start; });
  TrueTime::Ensure();
  Steps(2);
  ASSERT_TRUE(TrueTime::IsKnown());
  SetLevel(3);  // the gift is open from level 2
  CurrentUser& user = *CurrentUser::main();
  // The count of watched videos is set above zero, so the new gift day can be seen to clear it.
  user.SetItem(ItemID::VIDEO_ADS, 4);
  const int day = user.GetItem(ItemID::DAY);
  level->OnCheckDailyGift();
  EXPECT_EQ(user.GetItem(ItemID::DAY), day + 1);
  EXPECT_EQ(user.GetItem(ItemID::VIDEO_ADS), 0);
  // The fallback of -1 tells a key that was written as 0 from one that was not written at all.
  EXPECT_EQ(Store().GetInt("dailygift.collected", -1), 0);
  // The count is raised again before the second call. If it is still 2 afterwards, that call did
  // not begin another day.
  user.SetItem(ItemID::VIDEO_ADS, 2);
  level->OnCheckDailyGift();
  EXPECT_EQ(user.GetItem(ItemID::DAY), day + 1) << "the same day counted twice";
  EXPECT_EQ(user.GetItem(ItemID::VIDEO_ADS), 2);

  // Each gift day leaves one reminder for the next, a day on, replacing the one before.
  const engine::Notification* gift =
      reminders.Find(GameNotificationsManager::TextId("Come and claim your Daily Gift!"));
  ASSERT_NE(gift, nullptr) << "a new gift day scheduled no reminder";
  EXPECT_EQ(gift->title, "Daily Gift");
  const auto reading = &GameNotificationsManager::WallClock;
  EXPECT_EQ(gift->deliveryTime, reading(start + std::chrono::days(1)));
  const std::size_t pending = reminders.schedule.pending().size();
  GameNotificationsManager::SetClock([start] { return start + std::chrono::days(1); });
  // Moving the clock is not enough: the day turns when the countdown has run out, so its end is
  // put one tick into the past.
  user.onlineRewardSchedule->ExpiredTime = TrueTime::Now() - Ticks(1);
  level->OnCheckDailyGift();
  EXPECT_EQ(user.GetItem(ItemID::DAY), day + 2);
  // The number waiting stays the same, because the new reminder takes the place of the old one
  // under the same id, as the search below confirms.
  EXPECT_EQ(reminders.schedule.pending().size(), pending) << "two gift days left two reminders";
  gift = reminders.Find(gift->id);
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->deliveryTime, reading(start + std::chrono::days(2)));
}

TEST_F(LevelEndFlow, APausedLevelAlwaysRunsAgainWhenThePauseCloses) {
  struct Case {
    const char* how;
    bool byButton;
  };
  for (const Case& c : {Case{"resume button", true}, Case{"back key", false}}) {
    SCOPED_TRACE(c.how);
    Run();
    scene->OnPause();
    Step();
    EXPECT_EQ(level->State(), State::Pause);
    // Game time stands still during the pause. Seconds still works because it counts frames, and
    // the popup opens and closes in unscaled time.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Seconds(0.5f);
    if (c.byButton) {
      Press(*Get<PopupPause>(PopupID::PopupPause)->btnResume);
    } else {
      Back();
    }
    Seconds(1.0f);
    EXPECT_FALSE(IsOpen(PopupID::PopupPause));
    EXPECT_EQ(level->State(), State::Running);
    // Both ways out have to bring the time scale back to 1 as well as the state. A running level
    // with a scale of 0 would look frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    level->ChangeState(State::Start);
    Step();
  }
  // From the menu the pause popup opens and closes without touching the state.
  scene->OnPause();
  Seconds(0.5f);
  Press(*Get<PopupPause>(PopupID::PopupPause)->btnResume);
  Seconds(1.0f);
  EXPECT_EQ(level->State(), State::Start);
}

TEST_F(LevelEndFlow, TheBackKeyAtTheMenuOffersToQuitAndQuitEndsTheGame) {
  // The request to quit is kept outside the fixture, so it is cleared before the test and again
  // after it, where the next test would otherwise find it set.
  engine::Application::Reset();
  Steps(2);
  Back();
  ASSERT_TRUE(IsOpen(PopupID::PopupQuitGame));
  Seconds(0.5f);
  Press(*Get<PopupQuitGame>(PopupID::PopupQuitGame)->btnQuit);
  EXPECT_TRUE(engine::Application::quitRequested());
  engine::Application::Reset();
}

TEST_F(LevelEndFlow, AWarningRunsItsCallbackOnlyOnceItHasClosed) {
  Steps(2);
  int calls = 0;
  scene->OnShowWarning("Video ads is not ready yet.Please try again!", "Warning", [&] { ++calls; });
  // The callback adds 10 and not 1, so if the refused warning ran after all the total would show
  // it.
  scene->OnShowWarning("second", "Warning", [&] { calls += 10; });  // refused: one of each popup
  auto* warning = Get<PopupWarning>(PopupID::PopupWarning);
  EXPECT_EQ(warning->txtDesc->text(), "Video ads is not ready yet.Please try again!");
  Seconds(0.5f);
  Press(*warning->btnClose);
  // The tap only starts the close. The callback waits until the popup is gone, which is why the
  // count is 0 here and 1 a second later.
  EXPECT_EQ(calls, 0);
  Seconds(1.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(LevelEndFlow, AReloadWhileThePopupsCountersRunLeavesNothingBehind) {
  level->EnemyCount = 5;
  Run();
  level->SetKilledEnemyCount(5);
  level->ChangeState(State::Win);
  Seconds(0.6f);  // the counters and the coin flight have started
  // The balance is taken in mid-flight. Five kills are worth 50, and the check at the end wants
  // all 50 on top of this value, so no coin may have been credited yet.
  const int before = Coins();
  engine::World::Current().RegisterScene("Empty", [] {});
  // Loading another scene takes the popup and its counters away before they have finished. The
  // seconds that follow give anything left running the chance to show itself.
  engine::World::Current().LoadSceneNow("Empty");
  Seconds(3.0f);
  EXPECT_EQ(Coins() - before, 50) << "coins still on their way when the scene went are the player's";
}

}  // namespace
}  // namespace game::test
