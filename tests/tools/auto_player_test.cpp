#include "tools/autoplay/auto_player.hpp"

#include <gtest/gtest.h>

#include "src/core/level_fixture.hpp"

using State = game::GameManager::GameState;

class ToolsAutoPlayer : public testing_support::LevelFixture {};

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
