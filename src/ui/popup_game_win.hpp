#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "ui/popup.hpp"

namespace game {

// The win screen: the level's coin rewards (boss and enemies) counted up and flown into the coin
// counter, a doubling by rewarded video, the outfit-unlock progress bar, and the way on to the
// next level (its close reloads the main scene after an interstitial).
class PopupGameWin : public Popup {
 public:
  // Coins of the boss row on a boss map.
  static constexpr int kBossReward = 250;
  // Coins per killed enemy.
  static constexpr int kEnemyReward = 10;

  engine::Ref<engine::Label> txtLevel;
  engine::Ref<engine::GameObject> objNewOutfitBG;
  engine::Ref<engine::Image> imgNewOutfitProgress;
  engine::Ref<engine::Label> txtNewOutfitProgress;
  engine::Ref<engine::GameObject> objBossReward;
  engine::Ref<engine::Label> txtBossCount;
  engine::Ref<engine::Label> txtCoinBossCount;
  engine::Ref<engine::GameObject> tfBossCoinIcon;
  int bossCoin = 0;
  engine::Ref<engine::GameObject> objEnemyReward;
  engine::Ref<engine::Label> txtEnemyCount;
  engine::Ref<engine::Label> txtCoinEnemyCount;
  engine::Ref<engine::GameObject> tfEnemyCoinIcon;
  int enemyCoin = 0;
  engine::Ref<engine::Button> btnNextLevel;
  engine::Ref<engine::Button> btnDone;
  engine::Ref<engine::Button> btnX2Coin;
  // Cleared for the rest of the scene once no level-reward outfit is left to earn.
  bool IsShowOutfitProgress = true;

  // Makes the popup under the popup manager's object.
  static PopupGameWin* Make(engine::Transform& parent);

  void Awake() override;
  void OnShow() override;
  // The open animation has finished: the rows count up, coins fly, the outfit bar fills.
  void OnOpenPopupComplete();
  // All buttons usable, x2 shown, Next at full size, Done hidden.
  void OnReset();
  // Leaves for the next level (closes; the close reloads the scene).
  void OnNextLevel();
  // Doubles the rewards by a rewarded video.
  void OnX2Coin();

 protected:
  void OnOpenAnimationEnd() override { OnOpenPopupComplete(); }

 private:
  // Counts `label` up from 0 to `prefix` + `to` over `seconds`.
  void CountUp(engine::Label& label, const char* prefix, int from, int to, float seconds, bool quintic);
  // Stacks what shows from the top and fits the card around it.
  void LayOut();
  // Flies the row's coins into the counter and logs the grant.
  void GrantRow(int coins, engine::GameObject* from);
};

}  // namespace game
