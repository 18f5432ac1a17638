#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/base_scene.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "profile/item_id.hpp"

namespace engine {
class Button;
class Image;
class Label;
class RectTransform;
class UiAnimation;
}  // namespace engine

namespace game {

class CapacityUI;

// The main scene's interface: the menu over the idling hero (buttons gated by their feature's
// unlock level, the tap-to-play prompt, the level label), the HUD while playing (checkpoint bar,
// magazine counter, boss bar, tutorial overlay), the start-up popups, and the messages every
// screen shows through it.
class GameScene : public BaseScene {
 public:
  // The tutorial overlay's second line for the aim lesson; the barrel and the spike trap say
  // what their shot does instead.
  static constexpr const char* kAimHint = "when the line crosses the target";
  // The level label: "Level " and the level number.
  engine::Ref<engine::Label> txtLevel;
  // The tap-to-play prompt, shown in the Start state.
  engine::Ref<engine::GameObject> objTapToPlay;
  // Menu buttons; each may be absent.
  engine::Ref<engine::Button> btnStory;
  engine::Ref<engine::Button> btnMissions;
  engine::Ref<engine::Button> btnOutfits;
  engine::Ref<engine::Button> btnWeapons;
  engine::Ref<engine::Button> btnSetting;
  engine::Ref<engine::Button> btnPause;
  engine::Ref<engine::Button> btnDailyGift;
  // Plays "MenuHide", "MenuShow", "TopShow", "TopHide" and "BossFight"; taken at start.
  engine::Ref<engine::UiAnimation> anim;
  // The top and bottom bars, moved at start for notch screens and the banner.
  engine::Ref<engine::RectTransform> tfTopUI;
  engine::Ref<engine::RectTransform> tfBottomUI;
  // UI pieces hidden when the developer's "showui" switch is on.
  std::vector<engine::Ref<engine::GameObject>> tfHide;
  // The magazine counter; may be absent.
  engine::Ref<CapacityUI> capacityUI;
  // The boss health bar: the front fill and the slower trailing fill behind it; their parent is
  // hidden until the boss fight starts. May be absent.
  engine::Ref<engine::Image> imgBossHealth;
  engine::Ref<engine::Image> imgBossHealth2;
  // True once the start-up popups are done; play starts only then.
  bool isInit = false;
  // The tutorial overlay and its second line, which says what to shoot; either may be absent.
  engine::Ref<engine::GameObject> objTutorial;
  engine::Ref<engine::Label> txtTutorialHint;
  // What the overlay's second line says while it shows (kept without the line too).
  std::string tutorialHint;
  // The tutorial overlay is showing (the game is frozen until the hero's next shot).
  bool isShowTutorial = false;
  // Device store key set once the hero shot while the showing tutorial asked for it; empty for
  // a tutorial that keeps no such mark.
  std::string tutorialLearntKey;
  // The checkpoint bar and its segments (one per checkpoint plus the end).
  engine::Ref<engine::GameObject> objProgress;
  engine::Color spr_progress_default = engine::Color::FromHex(0x3B4268);
  engine::Color spr_progress_hilight = engine::Color::FromHex(0xF5C542);
  std::vector<engine::Ref<engine::Image>> img_progress;
  // Times the boss-fight announcement was played.
  int bossFightShows = 0;

  // The main scene's controller, found in the loaded scenes and cached; null when there is none.
  static GameScene* instance();

  // Start-up is done and no popup is open.
  bool isReadyToPlay() const;
  // The front boss bar's fill, 0 to 1 (1 without a bar).
  float HPBoss() const;

  // Opens the warning popup with `desc` and `title`; `OnClose` (may be empty) runs once it closed.
  void OnShowWarning(const std::string& desc, const std::string& title, std::function<void()> OnClose);
  // Offers a newly earned outfit (with the ad variant when `isHasAd`); `onClose` may be empty.
  void OnNewOutfit(ItemID item, bool isHasAd, std::function<void()> onClose);
  // Offers a newly earned weapon; `onClose` may be empty.
  void OnNewWeapon(ItemID item, std::function<void()> onClose);

  // Shows the tutorial overlay with `hint` under its "TAP TO SHOOT!" and freezes the game (time
  // scale 0), unless it already shows; `learntKey` (may be empty) is marked in the device store
  // when the hero's shot ends it.
  void OnShowTutorial(std::string learntKey = {}, std::string hint = kAimHint);
  // Hides the tutorial overlay and lets the game run again (time scale 1), if it shows, and
  // keeps the mark that the player has done what it asked.
  void OnEndTutorial();
  // True once the player ended the tutorial marked by `learntKey` on this device (any attempt).
  static bool IsTutorialLearnt(const char* learntKey);
  // The named UI animations.
  void TopShow();
  void TopHide();
  void MenuHide();
  void MenuShow();
  // Announces the boss fight and shows the boss health bar.
  void ShowBossFight();
  // The boss has `currentHealth` of `Health` left: the front bar drops fast, the trailing one slowly.
  void OnBossHpProgress(float currentHealth, float Health);
  // The magazine counter appears with `capacity` shots / was refilled / lost one shot.
  void ShowCapacity(int capacity);
  void ReloadCapacity(int capacity);
  void CapacityDown(int capacity);
  // Shows the checkpoint bar with the reached segments lit (hidden without checkpoints or on a boss map).
  void OnUpdateLevelProgress();
  // Lights every segment of the checkpoint bar.
  void OnShowAllProgress();
  // Hides the checkpoint bar.
  void OnDisableLevelProgress();

  // Lays the top and bottom bars, and the magazine counter, out for a notch screen and a banner
  // (at start).
  void LayOutBars();

  // Menu button actions.
  void OnStory();
  void OnMissions();
  void OnOutfits();
  void OnWeapons();
  void OnDailyGift();
  void OnSetting();
  void OnPause();

  void Awake() override { sceneName = SceneName::SampleScene; }
  void Start() override;
  void OnDisable() override;

 private:
  // Plays `clip` on `anim`, if there is one.
  void PlayAnim(const char* clip);
  // Shows segments 0 .. count-1, the first `lit` of them lit.
  void ShowSegments(int count, int lit);

  static inline engine::Ref<GameScene> _instance;
};

}  // namespace game
