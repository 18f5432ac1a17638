/*
 * Checks how the popup manager stacks popups, opens and closes them and answers the back key. The
 * fixture registers factories for bare popups under five real ids, so none of the screens' own
 * behaviour takes part. The back key goes to the topmost popup first; with none open, the level
 * state decides, with Running leading to a pause and Start to the offer to quit. Popups are built
 * when first needed, so a test that wants close animations sets `animated` before it opens
 * anything.
 */
#include "ui/popup_manager.hpp"

#include <gtest/gtest.h>

#include "engine/platform/log_capture.hpp"
#include "engine/ui/ui_animation.hpp"
#include "src/core/level_fixture.hpp"

using game::Popup;
using game::PopupID;
using game::PopupManager;
using State = game::GameManager::GameState;

class UiPopupManager : public testing_support::LevelFixture {
 protected:
  UiPopupManager() {
    for (PopupID id : {PopupID::PopupWarning, PopupID::PopupSetting, PopupID::PopupPause, PopupID::PopupQuitGame,
                       PopupID::PopupGameWin}) {
      // The factory holds a pointer to the fixture and reads `animated` when it runs, not when it
      // is registered.
      PopupManager::RegisterPopup(id, [this, id](engine::Transform& parent) {
        engine::GameObject* object = engine::GameObject::Create(game::PopupIDName(id), &parent);
        if (animated) {
          // A close that plays an animation first (0.2 s), as the game's popups do.
          auto* anim = object->AddComponent<engine::UiAnimation>();
          // The Open clip is empty and takes no time, so only closing lasts a while.
          anim->AddClip("Open", [](engine::Sequence&) {});
          anim->AddClip("Close", [](engine::Sequence& t) { t.AppendInterval(0.2f); });
        }
        auto* popup = object->AddComponent<Popup>();
        // The win popup is marked by this flag, and it is the one the back key must leave alone.
        popup->isPopupGameWin = id == PopupID::PopupGameWin;
        return popup;
      });
    }
    Steps(2);  // the level is in Start
  }

  PopupManager* manager() { return PopupManager::Instance(); }
  bool IsOpen(PopupID id) { return manager()->GetPopup(id)->gameObject().activeSelf(); }
  void Back() {
    // One step delivers the key press. The release is only queued here and arrives with the next
    // step, so two calls in a row still count as two presses.
    engine.input().QueueKeyDown(engine::KeyCode::Escape);
    Step();
    engine.input().QueueKeyUp(engine::KeyCode::Escape);
  }
  // Steps are counted at 60 a second, with one extra to cover the truncation: 0.2 s gives 12 + 1 =
  // 13 steps.
  void Seconds(float s) { Steps(static_cast<int>(s * 60.0f) + 1); }

  bool animated = false;
};

TEST_F(UiPopupManager, TheBackKeyClosesTheTopmostPopupFirst) {
  manager()->OpenPopup(PopupID::PopupWarning);
  manager()->OpenPopup(PopupID::PopupSetting);
  // The popup opened last is the manager's last child, which puts it on top of the others.
  EXPECT_EQ(manager()->transform().children().back(), &manager()->GetPopup(PopupID::PopupSetting)->transform());
  Back();
  EXPECT_FALSE(IsOpen(PopupID::PopupSetting));
  EXPECT_TRUE(IsOpen(PopupID::PopupWarning));
  Seconds(0.2f);
  Back();
  EXPECT_FALSE(IsOpen(PopupID::PopupWarning));
  EXPECT_FALSE(manager()->hasPopup());
}

TEST_F(UiPopupManager, TwoBackPressesDuringACloseAnimationCloseOnlyTheTopPopup) {
  animated = true;
  manager()->OpenPopup(PopupID::PopupWarning);
  manager()->OpenPopup(PopupID::PopupSetting);
  // The first press starts the 0.2 s close and the second lands within it. The second must be
  // swallowed by the closing popup instead of reaching the warning below.
  Back();
  Back();
  EXPECT_TRUE(manager()->GetPopup(PopupID::PopupSetting)->isClosing);
  Seconds(1.0f);
  EXPECT_FALSE(IsOpen(PopupID::PopupSetting));
  EXPECT_TRUE(IsOpen(PopupID::PopupWarning)) << "the popup below was closed too";
}

TEST_F(UiPopupManager, TheWinPopupAndEverythingBelowItIgnoreTheBackKey) {
  manager()->OpenPopup(PopupID::PopupWarning);
  // The win popup is opened over the warning, so it shields the warning from the key too.
  manager()->OpenPopup(PopupID::PopupGameWin);
  Back();
  EXPECT_TRUE(IsOpen(PopupID::PopupGameWin));
  EXPECT_TRUE(IsOpen(PopupID::PopupWarning));
}

TEST_F(UiPopupManager, BackWhileRunningPausesAndClosingThatPauseResumes) {
  level->ChangeState(State::Running);
  Step();
  // Nothing is open, so this press pauses the level and opens the pause popup. The second press
  // closes that popup, and the listener the manager attached resumes the level.
  Back();
  EXPECT_EQ(level->State(), State::Pause);
  EXPECT_TRUE(IsOpen(PopupID::PopupPause));
  Seconds(0.2f);
  Back();
  EXPECT_FALSE(IsOpen(PopupID::PopupPause));
  EXPECT_EQ(level->State(), State::Running);
}

TEST_F(UiPopupManager, TheManagerAddsItsResumeListenerOnlyToThePauseTheBackKeyOpened) {
  // A stand-in pause popup: the game's own pause screen resumes however it closes.
  level->ChangeState(State::Pause);
  manager()->OpenPopup(PopupID::PopupPause);
  Step();
  Back();
  EXPECT_FALSE(IsOpen(PopupID::PopupPause));
  EXPECT_EQ(level->State(), State::Pause);
}

TEST_F(UiPopupManager, BackWithNoPopupOffersToQuitOnlyInStart) {
  struct Case {
    State state;
    bool quits;
  };
  for (const Case& c : {Case{State::Start, true}, Case{State::Win, false}, Case{State::Lose, false}}) {
    level->ChangeState(c.state);
    Step();
    Back();
    EXPECT_EQ(IsOpen(PopupID::PopupQuitGame), c.quits) << game::GameStateName(c.state);
    // Leaves no quit popup behind for the next case. In the Win and Lose cases it was already
    // shut, and Close is called on it all the same.
    manager()->GetPopup(PopupID::PopupQuitGame)->Close();
    Seconds(0.2f);
  }
}

TEST_F(UiPopupManager, OpeningDuringTheCloseIsRefusedAndListenersLiveForOneShowing) {
  animated = true;
  engine::LogCapture capture;
  int closes = 0;
  manager()->OpenPopup<Popup>(PopupID::PopupWarning,
                              [&](Popup* popup) { popup->onClose.AddListener([&] { ++closes; }); });
  manager()->GetPopup(PopupID::PopupWarning)->Close();
  int opened = 0;
  // This request falls inside the 0.2 s close. It is refused with a log line, and its setup
  // callback does not run.
  manager()->OpenPopup<Popup>(PopupID::PopupWarning, [&](Popup*) { ++opened; });
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(capture.Contains("Da co popup nay roi"));
  Seconds(1.0f);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(IsOpen(PopupID::PopupWarning));
  manager()->OpenPopup(PopupID::PopupWarning);
  Popup* again = manager()->GetPopup(PopupID::PopupWarning);
  // Listeners from the first showing are gone by the second; otherwise `closes` would go on
  // counting for a showing that never asked for it.
  EXPECT_EQ(again->onClose.listenerCount(), 0u);
  EXPECT_FALSE(again->isClosing);
}

TEST_F(UiPopupManager, WithoutAnAnimationAPopupClosesWithinTheCall) {
  // `animated` is false here, so there is no clip to wait for. The listener has run and the object
  // is inactive before Close returns, without a single step.
  bool closed = false;
  manager()->OpenPopup<Popup>(PopupID::PopupWarning, [&](Popup* p) { p->onClose.AddListener([&] { closed = true; }); });
  manager()->GetPopup(PopupID::PopupWarning)->Close();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(IsOpen(PopupID::PopupWarning));
}

TEST_F(UiPopupManager, AnUnknownPopupOpensNothing) {
  // PopupRateGame is not among the ids the fixture registers.
  manager()->OpenPopup(PopupID::PopupRateGame);
  EXPECT_FALSE(manager()->hasPopup());
}
