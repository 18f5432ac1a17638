/*
 * Checks the rating popup on its own and the rule that brings it up after a win. Rating with five
 * stars marks the game as rated and asks for the store page, fewer stars only thank the player,
 * and the close button marks it rated without opening a page. The url opener records addresses in
 * static state, so the fixture resets it before and after each test. The win tests go through the
 * real win popup, which therefore has to be closed as well before the next win.
 */
#include "ui/popup_rate_game.hpp"

#include <gtest/gtest.h>

#include "config/config_data_manager.hpp"
#include "engine/platform/url_opener.hpp"
#include "profile/profile_assistant.hpp"
#include "tests/src/ui/level_end_fixture.hpp"
#include "ui/popup_game_win.hpp"

namespace game::test {
namespace {

using State = GameManager::GameState;

// The rating popup with the game's real popups and a live profile service; nothing opens an
// address, the opener only keeps them.
class UiRateGame : public LevelEnd {
 protected:
  UiRateGame() {
    engine::UrlOpener::Reset();
    profiles = engine::GameObject::Create("Profiles")->AddComponent<ProfileAssistant>(std::vector<InitialItem>{});
    engine::DeviceStore::Get().DeleteAll();
    Steps(2);
  }
  ~UiRateGame() override { engine::UrlOpener::Reset(); }

  PopupRateGame* Open() {
    popups()->OpenPopup(PopupID::PopupRateGame);
    Seconds(0.4f);
    return Get<PopupRateGame>(PopupID::PopupRateGame);
  }
  // Wins the level from a profile at `profileLevel` and lets the win popup finish opening.
  void WinFrom(int profileLevel) {
    // The profile level is set before the run starts, since the win raises it by one.
    SetLevel(profileLevel);
    Run();
    level->ChangeState(State::Win);
    Seconds(4.0f);
  }

  ProfileAssistant* profiles = nullptr;
};

TEST_F(UiRateGame, AFreshPopupLightsOneStarAndAnIndexPastTheLastLightsAll) {
  PopupRateGame* rate = Open();
  // Stops here on any other count, because the loops below index five stars.
  ASSERT_EQ(rate->imgStars.size(), 5u);
  EXPECT_EQ(rate->selectedStar, 0);
  EXPECT_EQ(rate->txtRate->text(), "Do you like our game?");
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(rate->imgStars[i]->color(), i == 0 ? rate->starSelected : rate->starNoSelected) << "star " << i;
  // Stars up to and including the chosen index light up. The last index is 4, so 9 lights all five
  // and must not read past the end.
  rate->OnSelectStar(9);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(rate->imgStars[i]->color(), rate->starSelected) << "star " << i;
}

TEST_F(UiRateGame, OnlyFiveStarsMarkTheGameRatedAndOpenTheStorePage) {
  struct Case {
    int star;
    bool opensStore;
  };
  // Star indexes count from 0: index 3 is four stars and still opens nothing, index 4 is the fifth
  // star.
  for (const Case c : {Case{2, false}, Case{3, false}, Case{4, true}}) {
    SCOPED_TRACE(testing::Message() << "star index " << c.star);
    // The opener and the rated flag carry over from the case before, so both are cleared.
    engine::UrlOpener::Reset();
    profiles->SetIsRatedGame(false);
    PopupRateGame* rate = Open();
    Press(*rate->btnStars[static_cast<std::size_t>(c.star)]);
    Press(*rate->btnRate);
    EXPECT_EQ(rate->selectedStar, c.star);
    EXPECT_EQ(rate->txtRate->text(), "Thanks for your rating!");
    // After rating, only the close button still works. The popup stays open to show the thanks
    // until it is pressed.
    EXPECT_FALSE(rate->btnRate->interactable());
    EXPECT_FALSE(rate->btnLater->interactable());
    EXPECT_TRUE(rate->btnClose->interactable());
    EXPECT_TRUE(IsOpen(PopupID::PopupRateGame));
    EXPECT_EQ(profiles->IsRatedGame(), c.opensStore);
    const std::string page = ConfigDataManager::Instance()->GameConfig().StorePageUrl;
    ASSERT_FALSE(page.empty());
    // Comparing the whole list also catches a page that is requested twice.
    EXPECT_EQ(engine::UrlOpener::requested(), c.opensStore ? std::vector<std::string>{page} : std::vector<std::string>{});
    rate->Close();
    Seconds(1.0f);
  }
}

TEST_F(UiRateGame, LaterAsksAgainAndTheCloseButtonStopsTheQuestionForGood) {
  // Later is tried first because the close button sets the rated flag, and the check after Later
  // needs it still unset.
  Press(*Open()->btnLater);
  Seconds(1.0f);
  EXPECT_FALSE(IsOpen(PopupID::PopupRateGame));
  EXPECT_FALSE(profiles->IsRatedGame());
  Press(*Open()->btnClose);
  Seconds(1.0f);
  EXPECT_FALSE(IsOpen(PopupID::PopupRateGame));
  EXPECT_TRUE(profiles->IsRatedGame());
  EXPECT_TRUE(engine::UrlOpener::requested().empty());
}

TEST_F(UiRateGame, AWinAsksOnLevelSixNotOnSevenAndNeverOnceRated) {
  struct Case {
    int from;  // the profile's level before the win
    bool rated;
    bool asks;
  };
  // The level reached by the win is what counts: from 5 the player reaches 6 and is asked, from 6
  // reaches 7 and is not, from 15 reaches 16 and is asked. The last row repeats the first with the
  // game already rated.
  for (const Case c : {Case{5, false, true}, Case{6, false, false}, Case{15, false, true}, Case{5, true, false}}) {
    SCOPED_TRACE(testing::Message() << "win from level " << c.from << (c.rated ? ", rated" : ""));
    profiles->SetIsRatedGame(c.rated);
    WinFrom(c.from);
    EXPECT_EQ(CurrentUser::main()->level(), c.from + 1);
    EXPECT_EQ(IsOpen(PopupID::PopupRateGame), c.asks);
    // The rating popup is open only in the cases that ask, while the win popup is there after each
    // win.
    if (IsOpen(PopupID::PopupRateGame)) Get<PopupRateGame>(PopupID::PopupRateGame)->Close();
    Get<PopupGameWin>(PopupID::PopupGameWin)->Close();
    Seconds(1.0f);
    // Puts the level back in Start so that the next case can run and win it again.
    level->ChangeState(State::Start);
    Step();
  }
}

}  // namespace
}  // namespace game::test
