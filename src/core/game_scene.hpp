#pragma once

#include "core/base_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace game {

// The main scene's controller: the menu, the tap-to-play prompt and the HUD. For now it shows
// the prompt and counts the HUD refreshes the level asks for; the menu buttons and the HUD
// itself come with the main scene's own work.
class GameScene : public BaseScene {
 public:
  // The tap-to-play prompt, shown in the Start state.
  engine::Ref<engine::GameObject> objTapToPlay;
  // Times the HUD checkpoint bar was refreshed / lit completely.
  int levelProgressUpdates = 0;
  int allProgressShows = 0;
  // True once the menu-hiding animation was asked for.
  bool menuHidden = false;

  // The main scene: its start-up is done and no popup is open.
  bool isReadyToPlay() const;
  // Plays the menu-hiding animation.
  void MenuHide() { menuHidden = true; }
  // Refreshes the HUD checkpoint bar.
  void OnUpdateLevelProgress() { ++levelProgressUpdates; }
  // Lights every checkpoint segment of the HUD bar.
  void OnShowAllProgress() { ++allProgressShows; }

  void Awake() override { sceneName = SceneName::SampleScene; }
  void Start() override;

 private:
  bool started_ = false;
};

}  // namespace game
