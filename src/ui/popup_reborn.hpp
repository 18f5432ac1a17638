#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_animation.hpp"
#include "ui/popup.hpp"

namespace game {

// The revive offer after a death: five seconds (real time) to continue the level by paying
// gems or watching a rewarded video. Closing without a revive opens the lose screen.
class PopupReborn : public Popup {
 public:
  // Gems a revive costs.
  static constexpr int kReviveGems = 50;
  // Ticks of the countdown, one second each.
  static constexpr int kCountdown = 5;

  engine::Ref<engine::Button> btnReborn;
  engine::Ref<engine::Button> btnGem;
  engine::Ref<engine::Label> txtTime;
  // Pops the number at every tick.
  engine::Ref<engine::UiAnimation> animTimer;
  int timer = kCountdown;
  bool isRevive = false;
  // Shown during the last seconds; tapping it refuses the revive at once.
  engine::Ref<engine::GameObject> objNoThanks;

  // Makes the popup under the popup manager's object.
  static PopupReborn* Make(engine::Transform& parent);

  void OnShow() override;
  // The open animation has finished: the countdown starts.
  void OnAnimationOpened();
  // The countdown: 5, 4, 3, 2, 1, 0 a second apart, then the popup closes.
  engine::Routine OnShowTimer();
  // True while the countdown runs.
  bool isCounting() const { return countdown_.IsRunning(); }

 protected:
  void OnOpenAnimationEnd() override { OnAnimationOpened(); }

 private:
  void OnVideo();
  void OnGem();
  void OnNoThanks();
  void StartTimer();
  void StopTimer();
  void ShowTime();
  void SetButtonsInteractable(bool value);
  void OnClosed();

  engine::Coroutine countdown_;
};

}  // namespace game
