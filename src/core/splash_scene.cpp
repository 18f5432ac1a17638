/*
 * Applies the start-up switches at once, then leaves the rest to a coroutine that decides when the
 * game may go on. Stored data is changed before the wait begins. Popups opened on the way report
 * back through close listeners, which either release the wait or load the main scene.
 */
#include "core/splash_scene.hpp"

#include <spdlog/spdlog.h>

#include "core/this_platform.hpp"
#include "engine/platform/application.hpp"
#include "profile/profile_assistant.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "services/game_notifications_manager.hpp"
#include "ui/popup_manager.hpp"
#include "ui/popup_setting.hpp"

namespace game {

void SplashScene::Start() {
  if (ThisPlatform::IsTablet() && tfBGLoading != nullptr) tfBGLoading->SetLocalScale({1.2f, 1.0f, 0.0f});
  if (engine::TextRenderer* version = txtVersion.Get()) version->SetText("v " + engine::Application::version());
  EnableEditor = isEnableEditor;
  NeverDie = neverDie;
  // Wiping comes before unlocking, so with both switches set the unlocked levels are not erased
  // again.
  if (isClearData) {
    ProfileAssistant::Ensure()->WipeEverything();
    spdlog::info("every stored value was cleared (--clear-data)");
  }
  if (unlockToLevel) {
    ProfileAssistant::Ensure()->UnlockToLevel(*unlockToLevel);
    spdlog::info("levels below {} unlocked (--level)", *unlockToLevel);
  }
  PopupSetting::ApplyStoredVibration();
  // The come-back week counts from this start.
  GameNotificationsManager::Instance();
  engine::Application::SetTargetFrameRate(60);
  StartCoroutine(IEStart());
}

engine::Routine SplashScene::IEStart() {
  co_await engine::WaitForSeconds{3.0f};
  if (isEnableEditor) {
    PopupManager::Instance()->OpenPopup<Popup>(PopupID::PopupEditor, [this](Popup* panel) {
      engine::Ref<SplashScene> self(this);
      // The Ref makes a close after this scene is gone do nothing; clearing the flag ends the wait
      // below.
      panel->onClose.AddListener([self] {
        if (SplashScene* scene = self.Get()) scene->isEnableEditor = false;
      });
    });
  }
  while (isEnableEditor) co_await engine::NextFrame{};
  const FirebaseRemote& remote = *FirebaseAnalyticsManager::Instance()->remote;
  const int minimum = remote.GetIntValue("android_version", 0);
  // Until the remote is initialised no build is held back. With a minimum of 15, build 15 goes on
  // and 14 gets the popup.
  if (remote.IsInit && version_device < minimum) {
    PopupManager::Instance()->OpenPopup<Popup>(PopupID::PopupUpdateGame, [this](Popup* update) {
      engine::Ref<SplashScene> self(this);
      update->onClose.AddListener([self] {
        if (SplashScene* scene = self.Get()) scene->OnNextScene(SceneName::SampleScene);
      });
    });
  } else {
    OnNextScene(SceneName::SampleScene);
  }
}

}  // namespace game
