#pragma once

#include "core/base_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/image.hpp"
#include "ui/capacity_ui.hpp"

namespace game {

// The main scene's controller: the menu, the tap-to-play prompt and the HUD. For now it shows
// the prompt and counts the HUD refreshes the level asks for; the menu buttons and the HUD
// itself come with the main scene's own work.
class GameScene : public BaseScene {
 public:
  // The tap-to-play prompt, shown in the Start state.
  engine::Ref<engine::GameObject> objTapToPlay;
  // The level label at the top of the HUD; may be absent.
  engine::Ref<engine::GameObject> txtLevel;
  // The magazine counter; may be absent.
  engine::Ref<CapacityUI> capacityUI;
  // The tutorial overlay; shown by the levels that teach something, may be absent.
  engine::Ref<engine::GameObject> objTutorial;
  // The tutorial overlay is showing (the game is frozen until the hero's next shot).
  bool isShowTutorial = false;
  // The boss health bar: the front fill and the slower trailing fill behind it; their parent is
  // hidden until the boss fight starts. May be absent.
  engine::Ref<engine::Image> imgBossHealth;
  engine::Ref<engine::Image> imgBossHealth2;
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

  // The magazine counter appears with `capacity` shots.
  void ShowCapacity(int capacity);
  // The magazine was refilled to `capacity`.
  void ReloadCapacity(int capacity);
  // One shot was spent; `capacity` are left.
  void CapacityDown(int capacity);
  // Shows the tutorial overlay and freezes the game (time scale 0), unless it already shows.
  void OnShowTutorial();
  // Hides the tutorial overlay and lets the game run again (time scale 1), if it shows.
  void OnEndTutorial();
  // Announces the boss fight and shows the boss health bar.
  void ShowBossFight();
  // The boss has `currentHealth` of `Health` left: the front bar drops fast, the trailing one slowly.
  void OnBossHpProgress(float currentHealth, float Health);
  // The front bar's fill, 0 to 1 (1 without a bar).
  float HPBoss() const;
  // Times the boss-fight announcement was played.
  int bossFightShows = 0;

  void Awake() override { sceneName = SceneName::SampleScene; }
  void Start() override;

 private:
  bool started_ = false;
};

}  // namespace game
