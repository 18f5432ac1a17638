/*
 * Runs the auto player frame by frame against real levels, popups and adverts, and checks what it
 * did by its counters and by the state the game ends up in. The tests of play and popups install
 * the bot, bring the game to a situation and then let frames pass, so the bot acts only while
 * frames are stepped. The aim tests install no bot and run no frame: they fill the hero's aim line
 * by hand and ask the static judgement directly. Advert tests build on the popup fixture and add a
 * provider of house adverts. Application, UrlOpener and the remote settings are shared statics, so
 * tests that depend on them reset them.
 */
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tools/autoplay/auto_player.hpp"

#include <gtest/gtest.h>

#include "actors/bay_chong.hpp"
#include "actors/character_trigger.hpp"
#include "actors/con_tin.hpp"
#include "actors/player.hpp"
#include "actors/player_gun_line.hpp"
#include "actors/practice_target.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/url_opener.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/shapes.hpp"
#include "level/camera_manager.hpp"
#include "profile/profile_assistant.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "services/house_ads_provider.hpp"
#include "src/core/level_fixture.hpp"
#include "tests/src/ui/level_end_fixture.hpp"
#include "ui/ad_card_screen.hpp"
#include "ui/popup_game_lose.hpp"
#include "ui/popup_game_win.hpp"
#include "ui/popup_reborn.hpp"

using State = game::GameManager::GameState;

class ToolsAutoPlayer : public testing_support::LevelFixture {};

// Four frames are enough for an unseeded bot to start the level. The count is read again 30 frames
// later to show that one tap was made for the start and none since.
TEST_F(ToolsAutoPlayer, TapsOnlyWhenTheLevelWaitsInStart) {
  tools::AutoPlayer* bot = tools::AutoPlayer::Install();
  Steps(4);
  EXPECT_EQ(level->State(), State::Running);
  EXPECT_EQ(bot->taps(), 1);
  Steps(30);
  EXPECT_EQ(bot->taps(), 1) << "tapped while the level was running";

  // After a revive the level waits in Start again, and the bot starts it again.
  level->ChangeState(State::Start);
  Steps(4);
  EXPECT_EQ(level->State(), State::Running);
  EXPECT_EQ(bot->taps(), 2);
}

// Seeded, it takes a person's moment to tap start, and while the hero runs with no aim window
// open it taps now and then; those taps are neither starts nor shots, and the hero runs on to
// the end of the level.
TEST_F(ToolsAutoPlayer, SeededItReactsLikeAPersonAndTapsStrayOnlyWhileNotAiming) {
  tools::AutoPlayer* bot = tools::AutoPlayer::Install();
  bot->Seed(4);
  int frames = 0;
  // The 120 frame limit, two seconds, keeps a bot that never taps from looping for ever; the
  // ASSERT below then ends the test before the reaction time is judged.
  for (; level->State() != State::Running && frames < 120; ++frames) Step();
  ASSERT_EQ(level->State(), State::Running);
  // Seconds become frames at 60 a second, rounded down. The upper bound allows three frames more,
  // since the tap and the change to Running need not fall on the very frame the reaction time
  // ends.
  EXPECT_GE(frames, static_cast<int>(tools::AutoPlayer::kMinStartReaction * 60.0f)) << "tapped start at once";
  EXPECT_LE(frames, static_cast<int>(tools::AutoPlayer::kMaxStartReaction * 60.0f) + 3);
  EXPECT_EQ(bot->taps(), 1);
  // Twice the longest gap leaves room for at least one stray tap wherever the seeded gap falls.
  // Stray taps have their own counter, so taps() must still show the single start.
  Steps(static_cast<int>(tools::AutoPlayer::kMaxStrayGap * 60.0f) * 2);
  EXPECT_GE(bot->strayTaps(), 1);
  EXPECT_EQ(bot->taps(), 1);
  EXPECT_EQ(bot->shots(), 0);
  EXPECT_EQ(level->State(), State::Win);
}

// The popup is registered with a bare builder and opened before any frame runs, so the bot never
// sees the level without it. Ten frames is well over the four in which it starts a level with
// nothing in the way.
TEST_F(ToolsAutoPlayer, WaitsWhileAPopupIsOpen) {
  game::PopupManager::RegisterPopup(game::PopupID::PopupWarning, [](engine::Transform& parent) {
    return engine::GameObject::Create("warning", &parent)->AddComponent<game::Popup>();
  });
  tools::AutoPlayer* bot = tools::AutoPlayer::Install();
  game::PopupManager::Instance()->OpenPopup(game::PopupID::PopupWarning);
  Steps(10);
  EXPECT_EQ(bot->taps(), 0);
  EXPECT_EQ(level->State(), State::Start);
}

// What the bot counts as worth a shot on the hero's aim line: a table of what the line crosses.
class ToolsAutoPlayerAim : public testing_support::EngineFixture {
 protected:
  // Builds just enough of a level to judge an aim: a manager, a camera and a hero with a gun line.
  // The orthographic size is half the view's height, so the half width is 5 * 1080 / 1920 = 2.81
  // units. No frame runs in these tests, so the camera rig's update and the line's Init are called
  // by hand, after the fields they may need are set.
  ToolsAutoPlayerAim() {
    engine::Screen::SetSize(1080, 1920);
    auto* level = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->SetOrthographicSize(5.0f);
    auto* rig = camera->AddComponent<game::CameraManager>();
    rig->cam = lens;
    level->cameraManager = rig;
    rig->OnUpdate();
    hero = engine::GameObject::Create("Hero")->AddComponent<game::Player>();
    auto* line = engine::GameObject::Create("GunLine")->AddComponent<game::PlayerGunLine>();
    hero->gunLine = line;
    line->Init();
  }
  // A hit shape on its own object, handing its notices to `body` (may be null).
  engine::Collider2D* Shape(game::Character* body) {
    // The shape is never moved to its body, even when that body stands at x = 6. An off screen
    // verdict must therefore come from the body's place, not the shape's. Without a trigger the
    // shape leads to no character at all.
    engine::GameObject* go = engine::GameObject::Create("Shape");
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    if (body != nullptr) go->AddComponent<game::CharacterTrigger>()->character = body;
    return box;
  }
  // A body drawn as a small disc at x (the view reaches 2.8 units either side of 0).
  template <class T>
  T* Body(float x = 0.0f) {
    // The renderer is drawn and assigned before Init. With a radius of 0.3, a disc at x = 0 lies
    // wholly inside the view, while one at x = 6 covers 5.7 to 6.3 and lies wholly outside it.
    engine::GameObject* go = engine::GameObject::Create("Body");
    go->transform().SetPosition({x, 0.0f, 0.0f});
    auto* drawn = go->AddComponent<engine::ShapeRenderer>();
    engine::Shapes::Circle(drawn->mesh(), {0.0f, 0.0f}, 0.3f, engine::Color::White());
    T* body = go->AddComponent<T>();
    body->renderer = drawn;
    body->Init();
    return body;
  }
  // Puts the shapes on the line in the order given, which stands for the order the ray meets them,
  // so no physics query is needed. Clearing first keeps one case's shapes out of the next.
  bool Aims(const std::vector<engine::Collider2D*>& crossed) {
    hero->gunLine->collTargets.clear();
    for (engine::Collider2D* c : crossed) hero->gunLine->collTargets.emplace_back(c);
    return tools::AutoPlayer::AimsAtTarget(*hero);
  }

  game::Player* hero = nullptr;
};

TEST_F(ToolsAutoPlayerAim, FiresAtEnemiesAndTargetsButNeverWithAHostageOnTheLine) {
  game::Character* enemy = Body<game::Character>();
  game::Character* away = Body<game::Character>(6.0f);
  game::Character* dead = Body<game::Character>();
  dead->SetDie();
  game::ConTin* hostage = Body<game::ConTin>();
  game::PracticeTarget* board = game::PracticeTarget::Create(engine::GameObject::Create("Map")->transform(), {0, 0});
  engine::Collider2D* boardShape = board->gameObject().GetComponent<engine::Collider2D>();
  engine::Collider2D* enemyShape = Shape(enemy);
  engine::Collider2D* awayShape = Shape(away);
  engine::Collider2D* deadShape = Shape(dead);
  engine::Collider2D* hostageShape = Shape(hostage);
  engine::Collider2D* plain = Shape(nullptr);

  // The same enemy shape is the first case of the table below, where it does draw a shot, so only
  // the hidden line can explain the refusal here.
  hero->gunLine->SetEnable(false);
  EXPECT_FALSE(Aims({enemyShape})) << "the aim line is hidden";
  hero->gunLine->SetEnable(true);
  struct Case {
    std::vector<engine::Collider2D*> crossed;
    bool fires;
    const char* what;
  };
  // The hostage appears alone, behind the enemy and before it: one anywhere on the line must
  // forbid the shot, whatever the order.
  const Case cases[] = {
      {{enemyShape}, true, "a live enemy"},
      {{awayShape}, false, "an enemy off screen (it takes no hits yet)"},
      {{deadShape}, false, "a dead body"},
      {{plain}, false, "a shape of nobody"},
      {{boardShape}, true, "a standing practice target"},
      {{hostageShape}, false, "a hostage"},
      {{enemyShape, hostageShape}, false, "a hostage behind the enemy"},
      {{hostageShape, enemyShape}, false, "a hostage before the enemy"},
  };
  for (const Case& c : cases) EXPECT_EQ(Aims(c.crossed), c.fires) << c.what;
  game::AttackParams hit;
  // A hit with default parameters fells the board. It comes after the table, which needs the board
  // still standing.
  board->OnContact(hit);
  EXPECT_FALSE(Aims({boardShape})) << "a fallen target";
}

TEST_F(ToolsAutoPlayerAim, FiresAtAnArmedTrapOverALiveBodyAndAtBoardsOnlyOnScreen) {
  engine::Transform& map = engine::GameObject::Create("Map")->transform();
  game::Character* below = Body<game::Character>();
  game::ConTin* hostage = Body<game::ConTin>();
  // Hangs over the middle of the view (its block about 1 unit above the centre).
  const auto trapOver = [&map](std::vector<game::Character*> bodies) {
    // The bodies under the trap are listed by hand, since no physics runs to find them. Each trap
    // gets a list of its own, though several share the same body.
    game::BayChong* trap = game::BayChong::Create(map, {0.0f, 2.0f}, 0.5f);
    for (game::Character* b : bodies) trap->characters.emplace_back(b);
    return trap;
  };
  game::BayChong* armed = trapOver({below});
  game::BayChong* overNobody = trapOver({});
  game::BayChong* overHostage = trapOver({below, hostage});
  game::BayChong* released = trapOver({below});
  // This trap has the same body under it as the armed one, so the flag alone must make the
  // difference.
  released->isDone = true;
  const auto shapeOf = [](const engine::Component* c) { return c->gameObject().GetComponent<engine::Collider2D>(); };
  game::PracticeTarget* away = game::PracticeTarget::Create(map, {6.0f, 0.0f});

  hero->gunLine->SetEnable(true);
  struct Case {
    engine::Collider2D* crossed;
    bool fires;
    const char* what;
  };
  const Case cases[] = {
      {shapeOf(armed), true, "a trap over a live body"},
      {shapeOf(overNobody), false, "a trap over nobody"},
      {shapeOf(overHostage), false, "a trap over a hostage"},
      {shapeOf(released), false, "a trap already released"},
      {shapeOf(away), false, "a practice target off screen"},
  };
  for (const Case& c : cases) EXPECT_EQ(Aims({c.crossed}), c.fires) << c.what;
  // What the shot is at, in ray order, each once (a body has several hit shapes).
  hero->gunLine->collTargets = {Shape(below), shapeOf(armed), Shape(below)};
  // Three shapes give two targets: the second shape of the same body is dropped, and the trap is
  // listed as itself, not as the body beneath it.
  EXPECT_EQ(tools::AutoPlayer::TargetsOnLine(*hero), (std::vector<const engine::Component*>{below, armed}));
  // The armed trap fired true in the table; with its only body dead it must now be refused, so
  // this has to stay after the table.
  below->SetDie();
  EXPECT_FALSE(Aims({shapeOf(armed)})) << "a trap over a dead body";
}

namespace game::test {
namespace {

class ToolsAutoPlayerPopups : public LevelEnd {
 protected:
  // The hero dies past a checkpoint of the running level, where a revive is offered.
  void DiePastACheckpoint() {
    // Both the saved record of level 1 and the running map are put at checkpoint 3 of 4, with no
    // revive used yet. All of it is in place before the change to Lose, so whatever reacts to that
    // change finds it.
    CurrentUser::main()->UpdateLevelStatistic(1, [](LevelStatistic& r) { r.current_checkpoint = 3; });
    level->mapManager->current_checkpoint = 3;
    level->mapManager->total_checkpoint = 4;
    level->rebornCount = 0;
    level->ChangeState(State::Lose);
  }
};

// The press is bracketed in time: none after one second, exactly one after four. The popup may
// still be closing then, so its closing flag is checked rather than whether it is gone.
TEST_F(ToolsAutoPlayerPopups, PressesNextOnTheWinPopupOnceItsCoinsHadTimeToFly) {
  tools::AutoPlayer* bot = tools::AutoPlayer::Install();
  Run();
  level->ChangeState(State::Win);
  Seconds(1.0f);
  EXPECT_TRUE(IsOpen(PopupID::PopupGameWin));
  EXPECT_EQ(bot->popupPresses(), 0) << "pressed before the rewards were shown";
  Seconds(3.0f);
  EXPECT_EQ(bot->popupPresses(), 1);
  EXPECT_TRUE(Get<Popup>(PopupID::PopupGameWin)->isClosing);
}

// The fixture's catalogue holds one level: once it is won the game has none left to start, and
// the bot, having closed that notice, quits the game; while a level is left it plays on.
TEST_F(ToolsAutoPlayerPopups, QuitsTheGameOnceNoLevelIsLeftToPlay) {
  // The quit request is kept statically, so it is cleared at the start, lest an earlier test's
  // request count here, and again at the end for the tests that follow.
  engine::Application::Reset();
  tools::AutoPlayer::Install();
  Run();
  level->ChangeState(State::Win);
  Seconds(4.0f);
  EXPECT_FALSE(engine::Application::quitRequested()) << "quit on the win";
  // Asking for the next start brings up the notice instead of a level. It must be open after half
  // a second with no quit yet, and the quit must follow within the next second and a half.
  level->ChangeState(State::Start);
  Seconds(0.5f);
  EXPECT_TRUE(IsOpen(PopupID::PopupComingSoon));
  EXPECT_FALSE(engine::Application::quitRequested()) << "quit before the notice was closed";
  Seconds(1.5f);
  EXPECT_TRUE(engine::Application::quitRequested());
  engine::Application::Reset();
}

TEST_F(ToolsAutoPlayerPopups, ClosesTheRatingOverAWinWithLaterAndPlaysOn) {
  engine::UrlOpener::Reset();
  auto* profiles = engine::GameObject::Create("Profiles")->AddComponent<ProfileAssistant>(std::vector<InitialItem>{});
  profiles->SetIsRatedGame(false);
  Steps(2);
  // Winning level 5 reaches level 6, where the rating is asked, provided the profile is not yet
  // marked as rated.
  SetLevel(5);
  tools::AutoPlayer* bot = tools::AutoPlayer::Install();
  Run();
  level->ChangeState(State::Win);
  Seconds(1.0f);
  ASSERT_TRUE(IsOpen(PopupID::PopupRateGame)) << "no rating asked on reaching level 6";
  Seconds(8.0f);
  EXPECT_FALSE(IsOpen(PopupID::PopupRateGame));
  // After eight seconds the win popup may be closing or already gone; both mean the bot went on.
  // At least two presses are expected: Later on the rating, then next on the win.
  EXPECT_TRUE(Get<Popup>(PopupID::PopupGameWin)->isClosing || !IsOpen(PopupID::PopupGameWin))
      << "the bot stopped at the win popup";
  EXPECT_GE(bot->popupPresses(), 2);
  EXPECT_FALSE(profiles->IsRatedGame()) << "Later must leave the question for the next rating level";
  EXPECT_TRUE(engine::UrlOpener::requested().empty());
}

// The same update popup is tried with type_update 1, which the bot closes, and 0, at which it
// quits. Menu popups leave the setting out.
TEST_F(ToolsAutoPlayerPopups, ClosesTheMenuPopupsAndQuitsOnlyAtAForcedUpdate) {
  struct Case {
    PopupID id;
    std::optional<int> typeUpdate;
    bool quits;
  };
  const Case cases[] = {{PopupID::PopupSetting, std::nullopt, false},
                        {PopupID::PopupEditor, std::nullopt, false},
                        {PopupID::PopupUpdateGame, 1, false},
                        {PopupID::PopupUpdateGame, 0, true}};
  tools::AutoPlayer::Install();
  Steps(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(PopupIDName(c.id));
    engine::Application::Reset();
    FirebaseRemote& remote = *FirebaseAnalyticsManager::Instance()->remote;
    // Starts each case from fresh remote settings, so a type_update from the case before cannot
    // carry over.
    remote = FirebaseRemote{};
    if (c.typeUpdate) remote.Activate({{"type_update", std::int64_t{*c.typeUpdate}}});
    popups()->OpenPopup(PopupID(c.id));
    Seconds(5.0f);
    EXPECT_EQ(engine::Application::quitRequested(), c.quits);
    // The popup stays open in just the case where the bot quits; it is then hidden by hand, as
    // nobody else will close it.
    EXPECT_EQ(IsOpen(c.id), c.quits);
    if (IsOpen(c.id)) Get<Popup>(c.id)->gameObject().SetActive(false);
  }
  *FirebaseAnalyticsManager::Instance()->remote = FirebaseRemote{};
  engine::Application::Reset();
}

TEST_F(ToolsAutoPlayerPopups, PaysForTheReviveOnlyWithEnoughGems) {
  struct Case {
    int gems;
    bool pays;
  };
  for (const Case& c : {Case{10, false}, Case{60, true}}) {
    CurrentUser::main()->SetItem(ItemID::GEM, c.gems);
    tools::AutoPlayer* bot = tools::AutoPlayer::Install();
    Run();
    DiePastACheckpoint();
    Seconds(2.0f);
    // The revive costs 50 gems: 60 leaves 10, while 10 is too few and stays 10.
    EXPECT_EQ(CurrentUser::main()->GetItem(ItemID::GEM), c.pays ? c.gems - 50 : c.gems) << c.gems;
    // The bot goes first, so it presses nothing during the clean-up and the next pass installs its
    // own. Close listeners are removed before closing, so that closing sets off none of them, and
    // the level returns to Start for the next Run.
    engine::GameObject::Destroy(&bot->gameObject());
    for (PopupID id : {PopupID::PopupReborn, PopupID::PopupGameLose}) {
      if (!IsOpen(id)) continue;
      Popup* popup = popups()->GetPopup(id);
      popup->onClose.RemoveAllListeners();
      popup->Close();
    }
    Seconds(1.0f);
    level->ChangeState(State::Start);
    Step();
  }
}

// The win popup's doubling offered to a bot over house adverts (5 s cards, loaded at once).
struct AdvertCase {
  // Also the suffix of the test's name, so it must be unique and hold no spaces.
  const char* name;
  tools::AutoPlayer::Adverts adverts;
  // Rewarded videos asked for in one showing of the win popup.
  int videosAsked;
  bool doubled;
  bool warned;
};

class ToolsAutoPlayerAdverts : public ToolsAutoPlayerPopups, public ::testing::WithParamInterface<AdvertCase> {
 protected:
  ToolsAutoPlayerAdverts() {
    // The manager takes ownership of the provider. The plain pointer is taken before the move,
    // because the unique_ptr is empty afterwards.
    auto owned = std::make_unique<HouseAdsProvider>(
        std::vector<HouseAd>{{"Gilded Hailstorm", "Hold to pour arrows.", "WEAPON_AUTOMATIC_TERMINATOR", "", 5.0f}},
        HouseAdsProvider::Settings{0.0f, false});
    house = owned.get();
    AdsManager::Instance()->SetProvider(std::move(owned));
    AdCardScreen::Instance();
  }
  HouseAdsProvider* house = nullptr;
};

TEST_P(ToolsAutoPlayerAdverts, TakesTheDoublingOncePerShowingAndWaitsOrClosesTheCardAsTold) {
  const AdvertCase& c = GetParam();
  tools::AutoPlayer* bot = tools::AutoPlayer::Install(false, c.adverts);
  Run();
  level->SetKilledEnemyCount(4);
  // Read before the win, since the reward is measured as the difference.
  const int before = Coins();
  level->ChangeState(State::Win);
  bool warned = false;
  bool cardSeen = false;
  // Waits up to 20 seconds, testing for the close once a second. The warning and the card are
  // looked for on every frame, because either may have come and gone by the time the popup closes.
  for (int second = 0; second < 20 && !Get<Popup>(PopupID::PopupGameWin)->isClosing; ++second) {
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      warned = warned || IsOpen(PopupID::PopupWarning);
      cardSeen = cardSeen || AdCardScreen::IsUp();
    }
  }
  EXPECT_TRUE(Get<Popup>(PopupID::PopupGameWin)->isClosing) << "the bot never went on from the win popup";
  EXPECT_EQ(AdsManager::Instance()->rewardedAsked(), c.videosAsked);
  EXPECT_EQ(cardSeen, c.videosAsked > 0);
  EXPECT_EQ(warned, c.warned);
  const int reward = Get<PopupGameWin>(PopupID::PopupGameWin)->enemyCoin;
  // With a reward of 0 a doubled payment would equal a single one, and the check below would prove
  // nothing.
  ASSERT_GT(reward, 0);
  EXPECT_EQ(Coins() - before, c.doubled ? 2 * reward : reward);
  // Decline needs 1 press (next), Watch 2 (x2, next) and CloseEarly 3, with the warning's OK
  // between them.
  EXPECT_GE(bot->popupPresses(), c.warned ? 3 : c.videosAsked + 1) << "x2, the warning's OK, then next";
}

// A plain TEST_F on the parameterised fixture: it runs once, outside the Modes set, and must not
// call GetParam. The bot stays installed over both wins, so a memory of having taken the offer
// would show at the second.
TEST_F(ToolsAutoPlayerAdverts, TakesTheDoublingAgainAtTheNextShowingOfTheSamePopup) {
  tools::AutoPlayer::Install(false, tools::AutoPlayer::Adverts::Watch);
  for (const int wins : {1, 2}) {
    SCOPED_TRACE(wins);
    Run();
    level->SetKilledEnemyCount(4);
    level->ChangeState(State::Win);
    Popup* win = Get<Popup>(PopupID::PopupGameWin);
    for (int frame = 0; frame < 20 * 60 && !win->isClosing; ++frame) Step();
    ASSERT_TRUE(win->isClosing);
    // The count of videos runs on over both passes, so one more for each showing makes it equal
    // the number of wins.
    EXPECT_EQ(AdsManager::Instance()->rewardedAsked(), wins);
    // The reload the closed popup asks for is left out: the same level plays again.
    win->onClose.RemoveAllListeners();
    Seconds(1.0f);
    level->ChangeState(State::Start);
    Step();
  }
}

TEST_F(ToolsAutoPlayerAdverts, TakesTheVideoReviveAndTheVideoSkipAndWaitsTheCardsOut) {
  tools::AutoPlayer::Install(true, tools::AutoPlayer::Adverts::Watch);
  // A death past a checkpoint: the revive is offered and taken by video.
  Run();
  DiePastACheckpoint();
  auto* reborn = Get<PopupReborn>(PopupID::PopupReborn);
  bool cardSeen = false;
  // Ten seconds at most, enough for a five second card and the presses around it.
  for (int frame = 0; frame < 10 * 60 && !reborn->isClosing; ++frame) {
    Step();
    cardSeen = cardSeen || AdCardScreen::IsUp();
  }
  EXPECT_TRUE(cardSeen);
  EXPECT_TRUE(reborn->isRevive) << "the video revive was not granted";
  EXPECT_EQ(AdsManager::Instance()->rewardedAsked(), 1);
  Seconds(1.0f);
  level->ChangeState(State::Start);
  Step();

  // The lose popup of a level failed often: the skip is offered and taken by video.
  const int playing = CurrentUser::main()->level();
  // Five failures make the popup offer the skip. The level number is read beforehand, because a
  // skip may move the player on and the record checked below is that of the skipped level.
  CurrentUser::main()->UpdateLevelStatistic(playing, [](LevelStatistic& r) { r.failedCount = 5; });
  popups()->OpenPopup(PopupID::PopupGameLose);
  auto* lose = Get<PopupGameLose>(PopupID::PopupGameLose);
  ASSERT_TRUE(lose->btnSkipLevel->gameObject().activeSelf()) << "no skip offered";
  lose->onClose.RemoveAllListeners();
  for (int frame = 0; frame < 10 * 60 && !lose->isClosing; ++frame) Step();
  EXPECT_TRUE(lose->isClosing);
  // One video for the revive and one for the skip.
  EXPECT_EQ(AdsManager::Instance()->rewardedAsked(), 2);
  const auto record = CurrentUser::main()->sessions.find(playing);
  ASSERT_NE(record, CurrentUser::main()->sessions.end());
  EXPECT_EQ(record->second.total_checkpoint, 1) << "the level was not skipped";
}

using Adverts = tools::AutoPlayer::Adverts;
// Each case becomes a test of its own, named by the last argument. Only a card watched to its end
// doubles the coins; one closed early still counts as asked for, but brings the warning and the
// single reward.
INSTANTIATE_TEST_SUITE_P(Modes, ToolsAutoPlayerAdverts,
                         ::testing::Values(AdvertCase{"Decline", Adverts::Decline, 0, false, false},
                                           AdvertCase{"Watch", Adverts::Watch, 1, true, false},
                                           AdvertCase{"CloseEarly", Adverts::CloseEarly, 1, false, true}),
                         [](const ::testing::TestParamInfo<AdvertCase>& p) { return p.param.name; });

}  // namespace
}  // namespace game::test
