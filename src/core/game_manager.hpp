#pragma once

#include <cstdint>
#include <vector>

#include "core/singleton.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace game {

class CameraManager;
class EndGameShopAnim;
class GameScene;
class IRebornable;
class InputManager;
class Map;
class MapManager;
class Player;
class UpdateMonoBeha;

// The level scene's controller: its state machine, the update list that drives every gameplay
// object once per frame, and the level's enemy counters. One per load of the main scene.
class GameManager : public SingleMonobeha<GameManager> {
 public:
  enum class GameState : std::int32_t { Menu = 0, Start = 1, Running = 2, Pause = 3, Win = 4, Lose = 5 };

  // Set in the scene.
  engine::Ref<InputManager> inputManager;
  engine::Ref<CameraManager> cameraManager;
  engine::Ref<MapManager> mapManager;
  engine::Ref<Player> player;
  engine::Ref<GameScene> gameScene;
  // The chest at the end of a shop level's path and the three shop screens it leads to; all
  // empty on other levels.
  engine::Ref<EndGameShopAnim> endGameShopAnim;
  engine::Ref<engine::GameObject> objWeaponShop;
  engine::Ref<engine::GameObject> objBestPrizeShop;
  engine::Ref<engine::GameObject> objSpinShop;

  // Driven every frame, in order.
  std::vector<engine::Ref<UpdateMonoBeha>> updateList;
  // Enemies in the level: each adds one when it starts; never reset.
  int EnemyCount = 0;
  // Time scale saved on entering Pause.
  float lastTimeScale = 1.0f;
  // The state before the last change.
  GameState lastState = GameState::Menu;
  // Outfit progress before this win's increment.
  int lastProgressOutfit = 0;
  // Revives used in this attempt.
  int rebornCount = 0;
  // Arrows the hero's weapon let fly in this attempt, through its revives.
  int arrowsFired = 0;
  // Hits on a head, of enemies and the boss, in this attempt.
  int headShots = 0;

  // The map controller of the level scene, or nullptr outside one (GameManager::Existing() is
  // the level controller itself).
  static MapManager* Maps();
  // The map being played in the level scene, or nullptr.
  static Map* CurrentMap();

  // The bodies the revive puts back, in the order they registered; destroyed ones read as empty.
  const std::vector<engine::Ref<IRebornable>>& listRebornable() const { return listRebornable_; }
  // Registers `body` with the revive, once however often it asks.
  void AddRebornable(IRebornable* body);

  // The current state; change it only through ChangeState.
  GameState State() const { return state_; }
  // False until Init has finished; the frame step waits for it.
  bool isInit() const { return isInit_; }

  // Asks for `state`; its begin step runs at the start of the next frame's step.
  void ChangeState(GameState state);
  // Appends `update` at once unless it is listed already (only before the list is walked).
  void UpdateList(UpdateMonoBeha* update);
  // Appends `update` at the end of this frame.
  void AddUpdateList(UpdateMonoBeha* update);
  // Removes the first `update` at the end of this frame.
  void RemoveAtUpdateList(UpdateMonoBeha* update);
  // The deferred change itself: waits for the end of the frame, then removes or appends.
  engine::Routine IEAddUpdateList(engine::Ref<UpdateMonoBeha> update, bool isRemove);

  int killedEnemyCount() const { return killedEnemyCount_; }
  // Stores the count; once every enemy is down, lights the whole HUD progress bar.
  void SetKilledEnemyCount(int value);
  int enemyScreenCount() const { return enemyScreenCount_; }
  // Stores the count; 0 or less stores 0 and lets the hero leave slow motion.
  void SetEnemyScreenCount(int value);

  // Which end-of-level shop the next shop win shows (device store "randShop", 0-3).
  int randShop() const;
  void SetRandShop(int value);
  // Whether this level ends with a shop: never on a boss map nor below level 6, otherwise
  // every ShowShopEndGameLevels levels.
  bool IsShowEndGameShop() const;
  // The shop screen the chest opens onto: the one randShop names (weapon shop, best prize,
  // weapon shop, spin), after which randShop moves on by one.
  void ShowEndGameShop();
  // Whether this death may be revived: far enough through the level (or the boss weak enough)
  // and revives left in this attempt.
  bool IsCanRevive() const;
  // The player paid for a revive: every registered body at or beyond the revive point is put
  // back and the hero flies there.
  void OnRevise();
  // A new day of the daily gift calendar, when its countdown has run out.
  void OnCheckDailyGift();
  // Reloads the main scene for the next attempt.
  void Reload();

  // Gets the level ready: counters, input, camera, hero, map, then the Start state.
  void Init();
  void Start() override;
  void Update() override;

 private:
  void OnState();
  void StateBegin();
  void StartStateBegin();
  void StartStateUpdate();
  void RunningStateBegin();
  engine::Routine WinStateBegin();
  void LoseStateBegin();
  // The boss finish of a boss map's win: slow motion, a closer camera gliding onto the head.
  engine::Routine BossFinish();
  // Opens the win popup; `hideTopOnClose` hides the top bar again when it closes.
  void OpenWinPopup(bool hideTopOnClose);
  // Places the chest beyond the end of the path and builds the shop screens.
  void PlaceEndGameShop();
  // The win's shop: the camera pulls back onto the chest, which opens onto a shop screen;
  // closing the screen ends with the win popup.
  void OpenEndGameShop();
  // Hides the HUD level label (it shows again when the level starts over).
  void HideLevelLabel();

  std::vector<engine::Ref<IRebornable>> listRebornable_;
  GameState state_ = GameState::Menu;
  bool isInit_ = false;
  bool _changeState = true;
  int killedEnemyCount_ = 0;
  int enemyScreenCount_ = 0;
};

// The state's name ("Running"), for log lines.
const char* GameStateName(GameManager::GameState state);

}  // namespace game
