/*
 * Drives a level one frame at a time and checks the game manager's states, its update list and its
 * counters. A state change shows at once, but the begin step of the new state waits for the
 * manager's next update, and only the last state asked for gets one. The update list is walked
 * after that step, except in Pause, and changes made to the list during the walk wait for the end
 * of the frame. Bodies and begin steps write words into a shared log, which the tests clear just
 * before the frame they judge.
 */
#include "core/game_manager.hpp"

#include <gtest/gtest.h>

#include "actors/i_rebornable.hpp"
#include "core/audio_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/log_capture.hpp"
#include "engine/ui/image.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "src/core/level_fixture.hpp"

using game::GameManager;
using State = game::GameManager::GameState;
using Strings = std::vector<std::string>;
using testing_support::Mover;

class CoreGameManager : public testing_support::LevelFixture {};

TEST_F(CoreGameManager, InitEntersStartAndTheControllersFirstStepRunsItsBeginStep) {
  Step();  // Start runs Init, then the first Update runs the Start begin step
  EXPECT_TRUE(level->isInit());
  EXPECT_EQ(level->State(), State::Start);
  // The whole log is compared, so the begin step must have run exactly once and no listed body may
  // have moved yet.
  EXPECT_EQ(log, Strings{"idle"});
  EXPECT_EQ(game::AudioManager::Instance()->currentMusic(), "Nhac_Menu");
}

TEST_F(CoreGameManager, AChangeDuringTheWalkTakesEffectAtOnceButBeginsNextFrame) {
  engine::LogCapture capture;
  Steps(2);
  level->ChangeState(State::Running);
  Step();
  auto* a = engine::GameObject::Create("a")->AddComponent<Mover>(log, "a");
  auto* b = engine::GameObject::Create("b")->AddComponent<Mover>(log, "b");
  level->AddUpdateList(a);
  level->AddUpdateList(b);
  // Starts as a state this test never enters, so the later check fails if b is not updated at all.
  State seenByB = State::Menu;
  a->onUpdate = [&] {
    level->ChangeState(State::Lose);
    a->onUpdate = nullptr;
  };
  b->onUpdate = [&] { seenByB = level->State(); };
  Step();  // a and b join at the end of this frame
  log.clear();
  Step();
  EXPECT_EQ(log, (Strings{"player", "a", "b"})) << "the rest of the list still runs in the frame of the change";
  EXPECT_EQ(seenByB, State::Lose);
  // The begin step writes this line. Its absence here and its presence one frame later show the
  // delay, while b has already seen the new state.
  EXPECT_FALSE(capture.Contains("---------------> Lose"));
  Step();
  EXPECT_TRUE(capture.Contains("---------------> Lose"));
}

TEST_F(CoreGameManager, ChangingToTheCurrentStateChangesNothing) {
  Steps(2);
  level->ChangeState(State::Running);
  Step();
  log.clear();
  level->ChangeState(State::Running);
  // Had the repeated request been taken as a change, lastState would now be Running.
  EXPECT_EQ(level->lastState, State::Start);
  Step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "run"), 0) << "the Running begin step ran again";
}

TEST_F(CoreGameManager, OnlyTheLastOfSeveralChangesRunsItsBeginStep) {
  Steps(2);
  level->ChangeState(State::Running);
  level->ChangeState(State::Win);
  level->ChangeState(State::Lose);
  // Win counts as the previous state although it was replaced before its begin step could run.
  EXPECT_EQ(level->lastState, State::Win);
  log.clear();
  Step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "run"), 0);
}

TEST_F(CoreGameManager, TheUpdateListRunsInTheFrameOfABeginStepButNeverInPause) {
  Steps(2);
  level->ChangeState(State::Running);
  log.clear();
  Step();
  // The begin step puts map, hero and camera on the list, then the list runs in that same frame.
  EXPECT_EQ(log, (Strings{"run", "player"}));
  ASSERT_EQ(level->updateList.size(), 3u);
  EXPECT_EQ(level->updateList[1].Get(), player);

  level->ChangeState(State::Pause);
  log.clear();
  // Gives the input manager something to notice: `hold` can only turn true below if it handles the
  // press during Pause.
  engine.input().QueuePointerDown({10, 10});
  Steps(3);
  EXPECT_TRUE(log.empty()) << "the update list ran during Pause";
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Pause keeps the earlier time scale here, so that resuming can bring it back after the zero.
  EXPECT_EQ(level->lastTimeScale, 1.0f);
  EXPECT_TRUE(input->hold) << "the input manager still runs while paused";

  level->ChangeState(State::Running);
  Step();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "run"), 0) << "resuming from Pause restarted the run";
  // Still map, hero and camera, each listed once: going back to Running from Pause does not add
  // them again.
  EXPECT_EQ(level->updateList.size(), 3u);
}

TEST_F(CoreGameManager, ListChangesFromInsideTheWalkWaitForTheEndOfTheFrame) {
  Steps(2);
  level->ChangeState(State::Running);
  Step();
  auto* a = engine::GameObject::Create("a")->AddComponent<Mover>(log, "a");
  auto* b = engine::GameObject::Create("b")->AddComponent<Mover>(log, "b");
  level->AddUpdateList(a);
  a->onUpdate = [&] {
    // Asked during the walk: b twice, a out; none of it shows before the next frame.
    level->AddUpdateList(b);
    level->AddUpdateList(b);
    level->RemoveAtUpdateList(a);
    a->onUpdate = nullptr;
  };
  Step();  // a joins at the end of this frame
  log.clear();
  Step();
  // The walk goes on over the list as it stood: b has been asked for but does not run yet, and a
  // still finishes its own update.
  EXPECT_EQ(log, (Strings{"player", "a"}));
  log.clear();
  Step();
  EXPECT_EQ(log, (Strings{"player", "b", "b"})) << "AddUpdateList does not check for duplicates";

  level->UpdateList(player);
  level->RemoveAtUpdateList(a);  // not listed any more: nothing happens
  Step();
  // Map, hero, camera and b twice make five. Passing the hero, who is already listed, to
  // UpdateList adds no second entry, unlike AddUpdateList.
  EXPECT_EQ(level->updateList.size(), 5u);
}

TEST_F(CoreGameManager, ATapInStartRunsTheLevelAndLogsItsStartOnce) {
  Steps(2);
  Tap();
  Step();
  EXPECT_EQ(level->State(), State::Running);
  EXPECT_EQ(game::AudioManager::Instance()->currentMusic(), "Nhac_Nen");
  // A reference to the live list, so the size read at the end of the test includes events sent in
  // the meantime.
  const auto& events = game::FirebaseAnalyticsManager::Instance()->sentEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "xplay_level_1");

  // After a revive the next Start does not count as a new attempt.
  const std::size_t sent = events.size();
  // A count above zero marks the coming Start as the continuation of an attempt, so the tap runs
  // the level without sending another event.
  level->rebornCount = 1;
  level->ChangeState(State::Start);
  Step();
  Tap();
  Step();
  EXPECT_EQ(level->State(), State::Running);
  EXPECT_EQ(events.size(), sent);
}

TEST_F(CoreGameManager, ATapBeyondTheLastLevelOpensComingSoonAndStaysInStart) {
  int opened = 0;
  // The factory counts its calls, so `opened` tells how often the popup was really made, and it
  // returns a bare popup that is enough to block the scene.
  game::PopupManager::RegisterPopup(game::PopupID::PopupComingSoon, [&](engine::Transform& parent) {
    ++opened;
    return engine::GameObject::Create("PopupComingSoon", &parent)->AddComponent<game::Popup>();
  });
  level->mapManager->chapters.clear();  // no level at all: the profile's level 1 is beyond the last
  Steps(2);
  Tap();
  Step();
  EXPECT_EQ(level->State(), State::Start);
  EXPECT_EQ(opened, 1);
  // With the popup open the scene is not ready: further taps do nothing.
  Tap();
  Step();
  EXPECT_EQ(level->State(), State::Start);
  EXPECT_EQ(opened, 1);
}

TEST_F(CoreGameManager, EnemyOnScreenCountClampsAtZeroAndThenLetsTheHeroLeaveSlowMotion) {
  struct Case {
    int value;
    int stored;
    bool clears;
  };
  // A negative value is stored as zero and then treated like zero: the hero is told that no enemy
  // is left. With three on screen he hears nothing.
  const Case cases[] = {{-1, 0, true}, {0, 0, true}, {3, 3, false}};
  Steps(2);
  for (const Case& c : cases) {
    // The check compares the whole log, so a word left by the case before would spoil it.
    log.clear();
    level->SetEnemyScreenCount(c.value);
    EXPECT_EQ(level->enemyScreenCount(), c.stored) << c.value;
    EXPECT_EQ(log == Strings{"clear-enemy"}, c.clears) << c.value;
  }
}

TEST_F(CoreGameManager, KilledEnemiesLightTheWholeBarOnlyOnceAllAreDown) {
  struct Case {
    int enemies;
    int killed;
    bool lights;
  };
  // The bar lights once at least one enemy is down and the kills reach the enemy count. So 0 of 0
  // stays dark, while 4 of 3 and 1 of 0 light it.
  const Case cases[] = {{0, 0, false}, {3, 0, false}, {3, 2, false}, {3, 3, true}, {3, 4, true}, {0, 1, true}};
  // A bar of three segments (two checkpoints and the end).
  scene->objProgress = engine::GameObject::Create("Progress");
  for (int i = 0; i < 3; ++i)
    scene->img_progress.emplace_back(engine::GameObject::Create("Segment")->AddComponent<engine::Image>());
  Steps(2);
  // Matches the three segments made above, so that lighting the whole bar covers each of them.
  level->mapManager->total_checkpoint = 3;
  for (const Case& c : cases) {
    // Puts the segments back to the default colour, or a bar lit by one case would still look lit
    // in the next.
    for (const auto& segment : scene->img_progress) segment->SetColor(scene->spr_progress_default);
    level->EnemyCount = c.enemies;
    level->SetKilledEnemyCount(c.killed);
    EXPECT_EQ(level->killedEnemyCount(), c.killed);
    for (const auto& segment : scene->img_progress)
      EXPECT_EQ(segment->color() == scene->spr_progress_hilight, c.lights)
          << c.enemies << " enemies, " << c.killed << " killed";
  }
}

TEST_F(CoreGameManager, RandShopIsStoredModuloFour) {
  struct Case {
    int written;
    int read;
  };
  // The values lie on both sides of the limit: 3 stays 3, 4 wraps round to 0, and 6 leaves 2.
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{4, 0}, Case{6, 2}}) {
    level->SetRandShop(c.written);
    EXPECT_EQ(level->randShop(), c.read) << c.written;
  }
}

// A body on the revive list that counts the revives reaching it.
class RevivedBody : public engine::Component, public game::IRebornable {
 public:
  int revives = 0;
  void IReborn(engine::Vector3) override { ++revives; }
};

TEST_F(CoreGameManager, TheReviveReachesEachListedBodyOnceAndPassesOverDestroyedOnes) {
  Step();
  // Counted after the first frame because the hero has joined by then; the check below is relative
  // to this number.
  const std::size_t listed = level->listRebornable().size();  // the hero is there already
  auto* kept = engine::GameObject::Create("Kept")->AddComponent<RevivedBody>();
  auto* gone = engine::GameObject::Create("Gone")->AddComponent<RevivedBody>();
  for (RevivedBody* body : {kept, kept, gone}) level->AddRebornable(body);
  // Three calls add two entries: this list refuses a body it already holds, which is why `kept` is
  // revived once and not twice.
  EXPECT_EQ(level->listRebornable().size(), listed + 2);
  engine::GameObject::Destroy(&gone->gameObject());
  Step();  // the destroy happens at the end of the frame
  // `gone` has been destroyed but was never taken off the list, so the revive has to pass over its
  // entry.
  level->OnRevise();
  EXPECT_EQ(kept->revives, 1);
}

// Builds on the plain engine fixture, so no level and no game manager exist.
class CoreLevelLookup : public testing_support::EngineFixture {};

TEST_F(CoreLevelLookup, OutsideALevelSceneTheLookupsFindNothingAndMakeNothing) {
  EXPECT_EQ(GameManager::Existing(), nullptr);
  EXPECT_EQ(GameManager::Maps(), nullptr);
  EXPECT_EQ(GameManager::CurrentMap(), nullptr);
  // Comes last on purpose: it would find a manager that one of the lookups above had created.
  EXPECT_EQ(engine::GameObject::FindObjectOfType<GameManager>(), nullptr);
}
