/*
 * Runs the real splash scene on a headless engine and checks when it gives way to the main scene
 * and what it sets up on the way. A test first fills in the launch settings, the remote values or
 * the store, then starts the engine and counts frames, 60 to a second of game time. Popups can
 * hold the start-up, so tests register plain ones or fetch the real one and close it by hand.
 * Settings, scene names and popup registrations are static state, which the fixture resets around
 * a test.
 */
#include "core/splash_scene.hpp"

#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "core/launch_settings.hpp"
#include "core/scene_builders.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/application.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "src/core/installed_content.hpp"
#include "src/profile/profile_fixture.hpp"
#include "ui/popup_manager.hpp"
#include "ui/popup_update_game.hpp"

using game::LaunchSettings;
using game::SceneName;

// The real start-up and main scenes, built as the game builds them, on a headless engine.
class CoreSplashScene : public game::test::ProfileFixture {
 protected:
  // The content is loaded and the static state reset before the scenes are registered, so that a
  // launch starts from the same point whatever an earlier test left behind.
  CoreSplashScene() {
    content.LoadShipped();
    LaunchSettings::Current() = {};
    game::BaseScene::lastSceneName = SceneName::SplashScreen;
    game::BaseScene::currentSceneName = SceneName::SplashScreen;
    game::PopupManager::ClearRegistrations();
    game::RegisterScenes();
  }
  ~CoreSplashScene() override {
    LaunchSettings::Current() = {};
    game::PopupManager::ClearRegistrations();
    engine::Application::Reset();
  }

  // Registers a plain popup under `id` and counts how often it is made.
  void RegisterPopup(game::PopupID id) {
    // The factory captures the fixture, so it must not outlive it; the destructor clears the
    // registrations for that reason too.
    game::PopupManager::RegisterPopup(id, [this, id](engine::Transform& parent) {
      ++made[id];
      return engine::GameObject::Create(game::PopupIDName(id), &parent)->AddComponent<game::Popup>();
    });
  }

  // Only asks whether a level controller exists, without creating one; the splash scene has none,
  // so this tells the two scenes apart.
  bool InMainScene() { return game::GameManager::HasInstance(); }

  // Starts the game and runs `frames` frames.
  void Launch(int frames) {
    // A failed assertion here returns from Launch alone, and the calling test carries on.
    ASSERT_TRUE(engine.Start("SplashScreen"));
    Steps(frames);
  }

  testing_support::InstalledContent content;
  std::map<game::PopupID, int> made;
};

TEST_F(CoreSplashScene, WaitsThreeSecondsOfGameTimeThenEntersTheLevelsStartState) {
  engine::Application::SetVersion("4.5.6");
  // 179 frames are 2.98 s, just short of the wait; the three further frames below make 3.03 s and
  // cover the change of scene.
  Launch(179);
  EXPECT_FALSE(InMainScene()) << "left the splash before 3 s of game time";
  auto* splash = engine::GameObject::FindObjectOfType<game::SplashScene>();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->txtVersion->text(), "v 4.5.6");
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  Steps(3);
  ASSERT_TRUE(InMainScene());
  Step();
  EXPECT_EQ(game::GameManager::Instance()->State(), game::GameManager::GameState::Start);
  EXPECT_EQ(game::BaseScene::currentSceneName, SceneName::SampleScene);
  EXPECT_EQ(game::BaseScene::lastSceneName, SceneName::SplashScreen);
  // A second start of the main scene records that the main scene came before.
  engine.world().LoadScene("SampleScene");
  Steps(2);
  EXPECT_EQ(game::BaseScene::lastSceneName, SceneName::SampleScene);
}

TEST_F(CoreSplashScene, TheDeveloperPanelHoldsTheStartUpUntilItCloses) {
  LaunchSettings::Current().editor = true;
  RegisterPopup(game::PopupID::PopupEditor);
  // 20 s is far beyond the normal wait of 3 s, so it is the open panel that holds the splash. Once
  // it closes, two frames are enough: the wait does not start over.
  Launch(60 * 20);
  EXPECT_FALSE(InMainScene());
  EXPECT_TRUE(game::SplashScene::EnableEditor);
  game::Popup* panel = game::PopupManager::Instance()->GetPopup(game::PopupID::PopupEditor);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  panel->Close();
  Steps(2);
  EXPECT_TRUE(InMainScene());
}

TEST_F(CoreSplashScene, ARemoteMinimumVersionAboveThisBuildAsksForAnUpdateFirst) {
  struct Case {
    bool fetched;
    int minimum;
    int build;
    bool asksForUpdate;
  };
  // The rows are a minimum above the build, a minimum equal to it, a minimum that was not fetched,
  // and zeros on both sides. Only the first asks, so the comparison is strict and missing values
  // let the player through.
  const Case cases[] = {{true, 12, 11, true}, {true, 12, 12, false}, {false, 12, 11, false}, {true, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fetched " << c.fetched << ", minimum " << c.minimum << ", build " << c.build);
    LaunchSettings::Current().buildNumber = c.build;
    RegisterPopup(game::PopupID::PopupUpdateGame);
    auto& remote = *game::FirebaseAnalyticsManager::Instance()->remote;
    // A fresh object drops the values activated in the round before. Without it the third row
    // would still see the minimum of 12 from the second and ask build 11 to update.
    remote = game::FirebaseRemote{};
    if (c.fetched) remote.Activate({{"android_version", std::int64_t{c.minimum}}});
    // 200 frames are 3.33 s, enough to pass the 3 s wait and reach either the popup or the main
    // scene.
    Launch(200);
    EXPECT_EQ(InMainScene(), !c.asksForUpdate);
    if (c.asksForUpdate) {
      game::PopupManager::Instance()->GetPopup(game::PopupID::PopupUpdateGame)->Close();
      Steps(2);
      EXPECT_TRUE(InMainScene()) << "closing the update popup moves on";
    }
  }
}

TEST_F(CoreSplashScene, AForcedUpdateKeepsThePlayerOutOfTheGameAndAnOptionalOneLetsThemIn) {
  // A type_update of 1 is the optional update, which lets the player in, and 0 is the forced one.
  // Minimum 4 against build 3 brings up the popup in both rounds.
  for (const int typeUpdate : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "type_update " << typeUpdate);
    LaunchSettings::Current().buildNumber = 3;
    auto& remote = *game::FirebaseAnalyticsManager::Instance()->remote;
    remote = game::FirebaseRemote{};
    remote.Activate({{"android_version", std::int64_t{4}}, {"type_update", std::int64_t{typeUpdate}}});
    Launch(200);
    // No plain popup is registered here, because the test depends on how the real update popup
    // answers the back key and Close.
    auto* update = dynamic_cast<game::PopupUpdateGame*>(
        game::PopupManager::Instance()->GetPopup(game::PopupID::PopupUpdateGame));
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(update->gameObject().activeSelf());
    engine.input().QueueKeyDown(engine::KeyCode::Escape);
    Step();
    engine.input().QueueKeyUp(engine::KeyCode::Escape);
    // Two seconds leave time for a scene change, so still being outside the main scene means the
    // popup refused the key.
    Steps(120);
    EXPECT_EQ(InMainScene(), typeUpdate == 1) << "the back key";
    update->Close();
    Steps(120);
    EXPECT_EQ(InMainScene(), typeUpdate == 1);
  }
}

TEST_F(CoreSplashScene, ClearDataWipesTheStoreAndStartsAFreshProfile) {
  Store().SetInt("randShop", 2);
  // A marker that a newly written profile would not equal, so the last check can tell a rewritten
  // key from one that was never wiped.
  Store().SetString("currentUser", "<user/>");
  LaunchSettings::Current().clearData = true;
  Launch(2);
  EXPECT_FALSE(Store().HasKey("randShop"));
  ASSERT_NE(game::CurrentUser::main(), nullptr);
  EXPECT_EQ(game::CurrentUser::main()->level(), 1);
  // The fresh profile is written back at once.
  EXPECT_TRUE(Store().HasKey("currentUser"));
  EXPECT_NE(Store().GetString("currentUser"), "<user/>");
}

TEST_F(CoreSplashScene, ALevelSettingUnlocksEveryLevelBelowIt) {
  LaunchSettings::Current().level = 5;
  Launch(2);
  ASSERT_NE(game::CurrentUser::main(), nullptr);
  EXPECT_EQ(game::CurrentUser::main()->level(), 5);
}

TEST_F(CoreSplashScene, NeverDieIsTheLaunchSetting) {
  LaunchSettings::Current().neverDie = true;
  Launch(1);
  EXPECT_TRUE(game::SplashScene::NeverDie);
  LaunchSettings::Current().neverDie = false;
  // The flag is static and keeps its value between scenes, so the splash has to start again to
  // take over the changed setting.
  engine.world().LoadScene("SplashScreen");
  Steps(2);
  EXPECT_FALSE(game::SplashScene::NeverDie);
}
