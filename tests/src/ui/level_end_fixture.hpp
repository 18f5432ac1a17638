#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/world.hpp"
#include "engine/platform/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "services/ads_manager.hpp"
#include "src/config/config_fixture.hpp"
#include "src/core/installed_content.hpp"
#include "src/core/level_fixture.hpp"
#include "src/services/fake_ads_provider.hpp"
#include "ui/game_popups.hpp"
#include "ui/popup_manager.hpp"

namespace game::test {

// Adverts as a test scripts them: a rewarded video is always available and is watched to its
// end or closed early as `videoWatched` says.
class ScriptedAds : public FakeAdsProvider {
 public:
  ScriptedAds() { videoAvailable = true; }
  bool videoWatched = true;
  void ShowRewardedVideo() override {
    FakeAdsProvider::ShowRewardedVideo();
    PlayVideo(videoWatched);
  }
};

// A level of the main scene with the game's real popups, a live profile at level 1 and
// scripted adverts; the shipped content.
class LevelEnd : public testing_support::LevelFixtureOn<ConfigFixture> {
 protected:
  LevelEnd() {
    content.LoadLevelParts();
    RegisterGamePopups();
    LiveProfileAtLevel(1);
    auto provider = std::make_unique<ScriptedAds>();
    ads = provider.get();
    AdsManager::Instance()->SetProvider(std::move(provider));
  }
  ~LevelEnd() override { AdsManager::Instance()->SetProvider(nullptr); }

  PopupManager* popups() { return PopupManager::Instance(); }
  // The popup, which the test needs: a missing one stops the test with its number instead of a
  // read through a null pointer further on.
  template <class T>
  T* Get(PopupID id) {
    return &Present(dynamic_cast<T*>(popups()->GetPopup(id)), "popup " + std::to_string(static_cast<int>(id)));
  }
  template <class T>
  static T& Present(T* thing, const std::string& what) {
    if (thing == nullptr) {
      std::fprintf(stderr, "%s is missing\n", what.c_str());
      std::abort();
    }
    return *thing;
  }
  bool IsOpen(PopupID id) {
    Popup* popup = popups()->GetPopup(id);
    return popup != nullptr && popup->gameObject().activeSelf();
  }
  // Runs frames for `seconds` of (unscaled) time.
  void Seconds(float seconds) { Steps(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // A tap on `button` where it is on screen, as a finger would give it.
  void Press(engine::Button& button) {
    const auto corners = button.gameObject().GetComponent<engine::RectTransform>()->GetScreenCorners();
    const engine::Vector2 middle = (corners[0] + corners[2]) * 0.5f;
    engine.input().QueuePointerDown(middle);
    Step();
    engine.input().QueuePointerUp(middle);
    Step();
    Step();
  }
  void Back() {
    engine.input().QueueKeyDown(engine::KeyCode::Escape);
    Step();
    engine.input().QueueKeyUp(engine::KeyCode::Escape);
  }
  int Coins() { return CurrentUser::main()->GetItem(ItemID::COIN); }
  int Gems() { return CurrentUser::main()->GetItem(ItemID::GEM); }
  // The level runs (the start tap given).
  void Run() {
    Steps(2);
    level->ChangeState(GameManager::GameState::Running);
    Step();
  }

  testing_support::InstalledContent content;
  ScriptedAds* ads = nullptr;
};

}  // namespace game::test
