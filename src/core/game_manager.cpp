/*
 * Runs a level as a state machine. Init resets the scene's parts and asks for the Start state;
 * after that each Update reads the input, runs the state's step and calls OnUpdate on the listed
 * bodies. ChangeState only records the new state, and its begin step follows in the next OnState.
 * A win leads to the end-of-level shop or the win popup, a defeat to an offer to revive or the
 * lose popup. Scene parts are held by references that can go dead, so they are fetched and tested
 * for null at each use.
 */
#include "core/game_manager.hpp"

#include <algorithm>
#include <chrono>
#include <string>

#include <spdlog/spdlog.h>

#include "actors/boss.hpp"
#include "actors/i_rebornable.hpp"
#include "actors/player.hpp"
#include "config/config_data_manager.hpp"
#include "config/feature_unlock_config.hpp"
#include "config/game_config.hpp"
#include "config/outfit_data_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/game_scene.hpp"
#include "core/input_manager.hpp"
#include "core/scene_name.hpp"
#include "core/update_mono_beha.hpp"
#include "engine/camera2d/camera_controller_2d.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/label.hpp"
#include "level/camera_manager.hpp"
#include "level/end_game_shop_anim.hpp"
#include "level/map.hpp"
#include "level/map_manager.hpp"
#include "profile/current_user.hpp"
#include "profile/true_time.hpp"
#include "services/ads_manager.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "services/firebase_remote.hpp"
#include "services/game_notifications_manager.hpp"
#include "ui/end_game_shops.hpp"
#include "ui/popup_end_game_spin_weapon.hpp"
#include "ui/popup_manager.hpp"

namespace game {

namespace {

// World units the chest stands beyond the end of the path, where the hero stops.
constexpr float kChestAhead = 1.8f;
// The camera's half height while the shop shows.
constexpr float kShopScreenSize = 6.0f;

}  // namespace

const char* GameStateName(GameManager::GameState state) {
  switch (state) {
    case GameManager::GameState::Menu:
      return "Menu";
    case GameManager::GameState::Start:
      return "Start";
    case GameManager::GameState::Running:
      return "Running";
    case GameManager::GameState::Pause:
      return "Pause";
    case GameManager::GameState::Win:
      return "Win";
    case GameManager::GameState::Lose:
      return "Lose";
  }
  return "Unknown";
}

void GameManager::Start() {
  PopupManager::Instance()->OnSetupCamera();
  Init();
}

// The order matters: the lists are emptied before the parts initialise, so what these register
// meanwhile is kept, and the map manager comes before the hero's OnStart, which needs the map's
// start position.
void GameManager::Init() {
  engine::Time::SetTimeScale(1.0f);
  killedEnemyCount_ = 0;
  enemyScreenCount_ = 0;
  rebornCount = 0;
  updateList.clear();
  listRebornable_.clear();
  if (InputManager* input = inputManager.Get()) input->Init();
  if (CameraManager* camera = cameraManager.Get()) camera->Init();
  if (Player* hero = player.Get()) hero->Init();
  if (MapManager* maps = mapManager.Get()) maps->Init();
  if (Player* hero = player.Get()) {
    Map* map = mapManager ? mapManager->currentMap() : nullptr;
    hero->OnStart(map != nullptr ? map->startPos() : engine::Vector3{});
  }
  if (InputManager* input = inputManager.Get()) input->SetTargetTimeScale(1.0f);
  // Has to follow the map manager's Init, since both the decision and the chest's place depend on
  // the current map.
  if (IsShowEndGameShop()) {
    // The spin's turn with nothing left to spin for goes to the weapon shop.
    if (randShop() == 3 && !PopupEndGameSpinWeapon::CanOpen()) SetRandShop(0);
    PlaceEndGameShop();
  }
  ChangeState(GameState::Start);
  OnCheckDailyGift();
  // Update does nothing before this is set.
  isInit_ = true;
}

void GameManager::Update() {
  if (!isInit_) return;
  if (InputManager* input = inputManager.Get()) input->OnUpdate();
  OnState();
}

// Asking for the current state again is ignored, so its begin step does not run twice. A cleared
// _changeState means that the begin step is still due. If two changes come before the next
// OnState, only the later state's begin step runs.
void GameManager::ChangeState(GameState state) {
  if (state == state_) return;
  lastState = state_;
  state_ = state;
  _changeState = false;
  spdlog::debug("state {} -> {}", GameStateName(lastState), GameStateName(state_));
}

void GameManager::OnState() {
  if (!_changeState) {
    // Set before StateBegin, so that a ChangeState made inside a begin step can clear it again and
    // get its own begin step on the next frame.
    _changeState = true;
    StateBegin();
  } else if (state_ == GameState::Start) {
    StartStateUpdate();
  }
  // Tested after the step above, so the frame that enters Pause already leaves the bodies alone.
  if (state_ == GameState::Pause) return;
  // Index loop: an object's OnUpdate may not change the list (changes wait for the end of
  // the frame), but a dead entry is passed over rather than called.
  for (std::size_t i = 0; i < updateList.size(); ++i) {
    if (UpdateMonoBeha* update = updateList[i].Get()) update->OnUpdate();
  }
}

void GameManager::StateBegin() {
  switch (state_) {
    case GameState::Start:
      StartStateBegin();
      break;
    case GameState::Running:
      RunningStateBegin();
      break;
    case GameState::Pause:
      // Start and Running put this value back when they follow a pause, so a game paused at a
      // scale of 0.2 resumes at 0.2 and not at 1.
      lastTimeScale = engine::Time::timeScale();
      engine::Time::SetTimeScale(0.0f);
      break;
    case GameState::Win:
      // A coroutine, because the finish of a boss level takes many frames before the rest of the
      // win may go on.
      StartCoroutine(WinStateBegin());
      break;
    case GameState::Lose:
      LoseStateBegin();
      break;
    case GameState::Menu:
      break;
  }
}

void GameManager::StartStateBegin() {
  // Coming from a pause is a resume: only time is restored, and the hero, music and prompt stay as
  // they were.
  if (lastState == GameState::Pause) {
    engine::Time::SetTimeScale(lastTimeScale);
    return;
  }
  if (Player* hero = player.Get()) hero->OnIdle();
  AudioManager::Instance()->PlayMusic("Nhac_Menu");
  if (GameScene* scene = gameScene.Get()) {
    if (engine::GameObject* prompt = scene->objTapToPlay.Get()) prompt->SetActive(true);
  }
}

void GameManager::StartStateUpdate() {
  const InputManager* input = inputManager.Get();
  const GameScene* scene = gameScene.Get();
  if (input == nullptr || !input->press || scene == nullptr || !scene->isReadyToPlay()) return;
  const int level = CurrentUser::main() != nullptr ? CurrentUser::main()->level() : 1;
  const MapManager* maps = mapManager.Get();
  // Past the last map the state stays Start and only the popup opens: with 30 levels, level 31
  // ends up here.
  if (maps != nullptr && level > maps->levelCount()) {
    PopupManager::Instance()->OpenPopup(PopupID::PopupComingSoon);
    return;
  }
  const Map* map = maps != nullptr ? maps->currentMap() : nullptr;
  AudioManager::Instance()->PlayMusic(map != nullptr && map->isBossMap ? "Nhac_Boss" : "Nhac_Nen");
  // The begin step of Running waits for the next frame's OnState.
  ChangeState(GameState::Running);
  if (engine::GameObject* prompt = scene->objTapToPlay.Get()) prompt->SetActive(false);
  // A start after a revive has a rebornCount above 0 and is not logged a second time.
  if (rebornCount == 0) FirebaseAnalyticsManager::Instance()->LogEvent("xplay_level_" + std::to_string(level));
}

void GameManager::RunningStateBegin() {
  if (lastState == GameState::Pause) {
    engine::Time::SetTimeScale(lastTimeScale);
    return;
  }
  GameScene* scene = gameScene.Get();
  // After a revive the menu is not hidden again.
  if (rebornCount <= 0 && scene != nullptr) scene->MenuHide();
  // The order of these calls is the order of updates on an empty list: map, hero, then camera.
  // UpdateList skips what is already listed.
  UpdateList(mapManager.Get());
  UpdateList(player.Get());
  UpdateList(cameraManager.Get());
  if (Player* hero = player.Get()) hero->OnRun();
  if (scene != nullptr) scene->OnUpdateLevelProgress();
}

engine::Routine GameManager::BossFinish() {
  // Slow motion and a closer camera gliding onto the fallen boss's head for three seconds.
  if (InputManager* input = inputManager.Get()) input->SetTargetTimeScale(0.2f);
  CameraManager* rig = cameraManager.Get();
  engine::Camera* camera = rig != nullptr ? rig->cam.Get() : nullptr;
  // The follow controller is switched off so that the glide below sets the position alone. This
  // routine does not switch it on again.
  if (rig != nullptr)
    if (engine::CameraController2D* follow = rig->controller.Get()) follow->SetEnabled(false);
  if (camera != nullptr) engine::Tweens::OrthographicSize(*camera, 4.0f, 1.0f);
  float moveTime = 3.0f;
  engine::Vector2 velocity;
  const engine::Ref<Boss> boss = engine::GameObject::FindObjectOfType<Boss>();
  const engine::Bone* root = boss ? boss->boneHead : nullptr;
  if (root == nullptr) spdlog::debug("boss finish: no boss head to look at");
  // With a fixed step of 0.02 s, for example, 3 seconds make about 150 frames.
  while (moveTime > 0.0f) {
    co_await engine::NextFrame{};
    // Counted down by the physics step, not the (slowed) frame time, so it lasts a fixed
    // number of frames.
    moveTime -= engine::Time::fixedDeltaTime();
    // Fetched anew each frame, as the boss may go away during the wait. `body` is then null and
    // the raw bone pointer is not used, but the countdown still runs to its end.
    const engine::SkeletonAnimation* body = boss ? boss->skeletonAnimation.Get() : nullptr;
    if (camera == nullptr || root == nullptr || body == nullptr) continue;
    engine::Transform& lens = camera->transform();
    const engine::Vector2 head = body->BoneWorldPosition(*root);
    engine::Vector3 at = lens.position();
    // `velocity` carries SmoothDamp's state from frame to frame and so lives outside the loop. The
    // camera's z is left alone.
    at.x = InputManager::SmoothDamp(at.x, head.x, velocity.x, 0.3f, engine::Time::deltaTime());
    at.y = InputManager::SmoothDamp(at.y, head.y, velocity.y, 0.3f, engine::Time::deltaTime());
    lens.SetPosition(at);
  }
  if (InputManager* input = inputManager.Get()) input->SetTargetTimeScale(1.0f);
}

engine::Routine GameManager::WinStateBegin() {
  PopupManager* popups = PopupManager::Instance();
  if (popups->hasPopup()) popups->CloseCurrentPopup();
  GameScene* scene = gameScene.Get();
  if (scene != nullptr) scene->OnShowAllProgress();
  MapManager* maps = mapManager.Get();
  const Map* map = maps != nullptr ? maps->currentMap() : nullptr;
  const bool boss = map != nullptr && map->isBossMap;
  // Everything below, from the hero's idle pose to the popup, waits until the glide is over.
  if (boss) co_await BossFinish();
  if (Player* hero = player.Get()) {
    hero->OnIdle();
    hero->Over();
  }
  spdlog::debug("---------------> Win");
  HideLevelLabel();

  CurrentUser* user = CurrentUser::main();
  // A level without a session record reports 0 failures.
  int failed = 0;
  if (user != nullptr) {
    const auto record = user->sessions.find(user->level());
    if (record != user->sessions.end()) failed = record->second.failedCount;
  }
  FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance();
  analytics->level_up();
  analytics->winrate(maps != nullptr ? maps->current_checkpoint : 0, "Completed", failed, 1.0f);

  // Done before the shop or popup opens, so lastProgressOutfit already holds this level's result
  // by then.
  lastProgressOutfit = OutfitDataManager::AddLevelProgress(boss, ConfigDataManager::Instance()->GameConfig());

  if (IsShowEndGameShop()) {
    OpenEndGameShop();
  } else {
    OpenWinPopup(true);
  }
  if (scene != nullptr) scene->TopShow();
  co_await engine::NextFrame{};
}

// Called from Init, so the chest stands there from the start of the level. A path that ends at x =
// 40 puts it at x = 41.8. Without a map nothing is placed.
void GameManager::PlaceEndGameShop() {
  Map* map = mapManager ? mapManager->currentMap() : nullptr;
  if (map == nullptr) return;
  engine::Vector3 at = map->endPos();
  at.x += kChestAhead;
  EndGameShopAnim* chest = EndGameShopAnim::Build(at);
  endGameShopAnim = chest;
  const EndGameShops::Screens screens = EndGameShops::Build(chest);
  objWeaponShop = screens.weaponShop;
  objBestPrizeShop = screens.bestPrizeShop;
  objSpinShop = screens.spinShop;
}

void GameManager::OpenEndGameShop() {
  AudioManager::Instance()->PlaySound("Pop_Random_Shop_Open");
  AdsManager::Instance()->OnHideBanner();
  EndGameShopAnim* chest = endGameShopAnim.Get();
  CameraManager* rig = cameraManager.Get();
  engine::CameraController2D* follow = rig != nullptr ? rig->controller.Get() : nullptr;
  if (follow != nullptr) {
    // The callback runs after the zoom, when any of these objects may be gone, so it holds
    // references it can test instead of raw pointers.
    const engine::Ref<engine::CameraController2D> lens(follow);
    const engine::Ref<EndGameShopAnim> stall(chest);
    const engine::Ref<CameraManager> cameras(rig);
    follow->UpdateScreenSize(kShopScreenSize, 1.0f, engine::Ease::InOutQuad, [lens, stall, cameras] {
      if (engine::CameraController2D* f = lens.Get()) f->SetEnabled(false);
      engine::Camera* camera = cameras ? cameras->cam.Get() : nullptr;
      if (camera == nullptr || !stall) return;
      // Only x moves, towards the chest; height and depth stay as the zoom left them.
      const engine::Vector3 from = camera->transform().position();
      engine::Tweens::Move(camera->transform(), {stall->transform().position().x, from.y, from.z}, 1.0f);
    });
  }
  if (chest == nullptr) {
    spdlog::warn("end-of-level shop: no chest was placed, the win popup opens");
    OpenWinPopup(false);
    return;
  }
  spdlog::info("end-of-level shop: the chest opens (randShop {})", randShop());
  // Both callbacks are set before Init starts the chest. This one looks the manager up when it
  // runs instead of capturing `this`, which may no longer exist.
  chest->OnOpened = [] {
    if (GameManager* level = GameManager::Existing()) level->ShowEndGameShop();
  };
  chest->OnCompleteAction = [] {
    PopupManager::Instance()->OpenPopup<Popup>(PopupID::PopupGameWin, [](Popup*) {});
    // Brings back the banner hidden at the top of this method.
    AdsManager::Instance()->OnShowBanner();
  };
  chest->Init();
}

void GameManager::ShowEndGameShop() {
  const int turn = randShop();
  // Turns 0 and 2 both show the weapon shop, so the cycle is weapons, best prize, weapons, spin.
  engine::GameObject* screen = turn == 1 ? objBestPrizeShop.Get() : turn == 3 ? objSpinShop.Get() : objWeaponShop.Get();
  const CurrentUser* user = CurrentUser::main();
  spdlog::info("end-of-level shop: {} (randShop {}) on level {}", screen != nullptr ? screen->name() : "none", turn,
               user != nullptr ? user->level() : 0);
  // The turn moves on even when there is no screen to show. After turn 3 the value 4 is stored as
  // 0.
  SetRandShop(turn + 1);
  if (screen != nullptr) {
    screen->SetActive(true);
  } else if (EndGameShopAnim* chest = endGameShopAnim.Get()) {
    chest->PlayEnd();  // nothing to show: straight on to the win popup
  }
}

void GameManager::OpenWinPopup(bool hideTopOnClose) {
  PopupManager::Instance()->OpenPopup<Popup>(PopupID::PopupGameWin, [hideTopOnClose](Popup* win) {
    if (win == nullptr || !hideTopOnClose) return;
    // The scene is looked up when the popup closes, since it may have changed by then.
    win->onClose.AddListener([] {
      if (GameScene* scene = GameScene::instance()) scene->TopHide();
    });
  });
}

void GameManager::LoseStateBegin() {
  GameScene* scene = gameScene.Get();
  if (scene != nullptr) scene->OnDisableLevelProgress();
  HideLevelLabel();
  spdlog::debug("---------------> Lose");
  MapManager* maps = mapManager.Get();
  // Comes before the failed count is read, so any change it makes to the record is in the reported
  // number.
  if (maps != nullptr) maps->UpdateLevelStatistic();
  int failed = 0;
  if (const CurrentUser* user = CurrentUser::main()) {
    const auto record = user->sessions.find(user->level());
    if (record != user->sessions.end()) failed = record->second.failedCount;
  }
  const int current = maps != nullptr ? maps->current_checkpoint : 0;
  const int total = maps != nullptr ? maps->total_checkpoint : 1;
  // The last value is the share of the path covered: checkpoint 3 of 4 gives 0.75. A total of 0
  // gives 0 instead of a division by zero.
  FirebaseAnalyticsManager::Instance()->winrate(
      current, "Failed", failed, total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f);
  if (Player* hero = player.Get()) hero->Over();
  // The removal waits for the end of the frame, so a listed map manager still gets this frame's
  // OnUpdate.
  StartCoroutine(IEAddUpdateList(maps, true));  // the path stops
  if (IsCanRevive()) {
    spdlog::debug("revive offered at checkpoint {} of {}", current, total);
    // A revive counts as used when it is offered, whether or not the player accepts. With a limit
    // of 1 the next defeat goes to the lose popup.
    ++rebornCount;
    PopupManager::Instance()->OpenPopup(PopupID::PopupReborn);
    return;
  }
  spdlog::debug("no revive at checkpoint {} of {} (saved {}, revives used {})", current, total,
                CurrentUser::main() != nullptr ? CurrentUser::main()->GetCheckPoint() : 0, rebornCount);
  PopupManager::Instance()->OpenPopup<Popup>(PopupID::PopupGameLose, [](Popup* lose) {
    if (lose == nullptr) return;
    lose->onClose.AddListener([] {
      if (GameScene* s = GameScene::instance()) s->TopHide();
    });
    lose->onOpen.AddListener([] {
      if (GameScene* s = GameScene::instance()) s->TopShow();
    });
  });
}

// There are two ways to qualify: enough checkpoints passed, or a boss worn down far enough. The
// limit on revives per level applies to both.
bool GameManager::IsCanRevive() const {
  const FirebaseRemote* remote = FirebaseAnalyticsManager::Instance()->remote.get();
  // The thresholds come from the remote settings when there are any, otherwise they are 0.5 and
  // 0.7. At 0.5, checkpoint 2 of 4 qualifies and 1 of 4 does not; a saved checkpoint of at least 1
  // is needed too.
  const float normal = remote != nullptr ? remote->Get_Progress_revive_level_normal() : 0.5f;
  const float boss = remote != nullptr ? remote->Get_Progress_revive_level_boss() : 0.7f;
  const MapManager* maps = mapManager.Get();
  const Map* map = maps != nullptr ? maps->currentMap() : nullptr;
  const CurrentUser* user = CurrentUser::main();
  bool qualifies = false;
  if (user != nullptr && maps != nullptr && user->GetCheckPoint() >= 1 && maps->total_checkpoint > 0 &&
      static_cast<float>(maps->current_checkpoint) / static_cast<float>(maps->total_checkpoint) >= normal)
    qualifies = true;
  const GameScene* scene = gameScene.Get();
  if (map != nullptr && map->isBossMap && scene != nullptr && scene->HPBoss() < boss) qualifies = true;
  return qualifies && rebornCount < ConfigDataManager::Instance()->GameConfig().RebornCountPerLevel;
}

void GameManager::OnRevise() {
  // RunningStateBegin lists the map, hero and camera again when the run goes on.
  updateList.clear();
  if (InputManager* input = inputManager.Get()) input->SetTargetTimeScale(1.0f);
  MapManager* maps = mapManager.Get();
  Map* map = maps != nullptr ? maps->currentMap() : nullptr;
  engine::Vector3 revivePos;
  if (map != nullptr && map->isBossMap) {
    Boss* boss = engine::GameObject::FindObjectOfType<Boss>();
    if (boss != nullptr) {
      if (CameraManager* rig = cameraManager.Get())
        if (engine::CameraController2D* follow = rig->controller.Get()) follow->RemoveCameraTarget(boss->transform());
    }
    map->ResetMap();
    revivePos = map->startPos();
    // RunningStateBegin does not add the boss, so he has to be put back here, after the list was
    // emptied.
    if (boss != nullptr) updateList.emplace_back(boss);
  } else if (map != nullptr) {
    // On a normal level the hero returns to a checkpoint, while a boss level begins again from its
    // start.
    revivePos = map->GetCheckPointPos(true);
  }
  spdlog::debug("revive at ({:.2f}, {:.2f})", revivePos.x, revivePos.y);
  // A body may register or leave while it is put back: walk the list as it was.
  const std::vector<engine::Ref<IRebornable>> bodies = listRebornable_;
  for (const engine::Ref<IRebornable>& entry : bodies)
    if (IRebornable* body = entry.Get()) body->IReborn(revivePos);
}

// Null while no manager exists, so code that may run outside a level can ask without a check of
// its own.
MapManager* GameManager::Maps() {
  GameManager* level = Existing();
  return level != nullptr ? level->mapManager.Get() : nullptr;
}

Map* GameManager::CurrentMap() {
  const MapManager* maps = Maps();
  return maps != nullptr ? maps->currentMap() : nullptr;
}

void GameManager::AddRebornable(IRebornable* body) {
  if (body == nullptr) return;
  // Dead entries are dropped on each addition, which keeps the list from growing as bodies come
  // and go. A body that is already listed is not added again.
  std::erase_if(listRebornable_, [](const engine::Ref<IRebornable>& entry) { return !entry.Alive(); });
  if (std::find(listRebornable_.begin(), listRebornable_.end(), body) == listRebornable_.end())
    listRebornable_.emplace_back(body);
}

void GameManager::OnCheckDailyGift() {
  CurrentUser* user = CurrentUser::main();
  if (user == nullptr) return;
  if (!ConfigDataManager::Instance()->FeatureUnlockConfig().IsUnlocked(FeatureUnlockConfig::FeatureID::DailyGift))
    return;
  // Without a known time the countdown cannot restart, and every call would count another day.
  if (!TrueTime::IsKnown()) return;
  // While the countdown runs the current day still stands, so nothing is reset.
  if (user->onlineRewardSchedule != nullptr && user->onlineRewardSchedule->IsCountDown()) return;
  engine::DeviceStore::Get().SetInt("dailygift.collected", 0);
  (*user)[ItemID::VIDEO_ADS] = 0;
  (*user)[ItemID::DAY] += 1;
  // The running countdown makes the next call return early, so the calendar moves one day per
  // countdown and not one per level start.
  if (user->onlineRewardSchedule != nullptr) user->onlineRewardSchedule->OnResetTimer();
  spdlog::info("daily gift: day {} of the calendar is open", user->GetItem(ItemID::DAY));
  GameNotificationsManager::Instance()->SendReminder("Daily Gift", "Come and claim your Daily Gift!",
                                                     std::chrono::days(1));
}

void GameManager::HideLevelLabel() {
  GameScene* scene = gameScene.Get();
  if (engine::Label* label = scene != nullptr ? scene->txtLevel.Get() : nullptr) label->gameObject().SetActive(false);
}

// Adds at once, unlike AddUpdateList. RunningStateBegin may do so because it runs before OnState's
// loop over the list.
void GameManager::UpdateList(UpdateMonoBeha* update) {
  if (update == nullptr) return;
  const bool listed = std::any_of(updateList.begin(), updateList.end(),
                                  [update](const engine::Ref<UpdateMonoBeha>& r) { return r.Get() == update; });
  if (!listed) updateList.emplace_back(update);
}

// Waits for the end of the frame, so a body may call this from its own OnUpdate while the list is
// being walked.
void GameManager::AddUpdateList(UpdateMonoBeha* update) { StartCoroutine(IEAddUpdateList(update, false)); }

void GameManager::RemoveAtUpdateList(UpdateMonoBeha* update) { StartCoroutine(IEAddUpdateList(update, true)); }

// Takes the reference by value, as the body may be destroyed before the end of the frame.
engine::Routine GameManager::IEAddUpdateList(engine::Ref<UpdateMonoBeha> update, bool isRemove) {
  co_await engine::EndOfFrame{};
  if (isRemove) {
    // Compares ids because two dead references would both give null from Get() and the wrong entry
    // could be erased.
    const auto it = std::find_if(updateList.begin(), updateList.end(),
                                 [&](const engine::Ref<UpdateMonoBeha>& r) { return r.id() == update.id(); });
    if (it != updateList.end()) updateList.erase(it);
  } else {
    // Nothing looks for duplicates here, so callers must add a body once; listed twice, it would
    // be updated twice a frame.
    updateList.push_back(update);
  }
}

void GameManager::SetKilledEnemyCount(int value) {
  killedEnemyCount_ = value;
  // The test for 0 keeps a reset of the counter from finishing a level whose EnemyCount is 0.
  if (value != 0 && value >= EnemyCount) {
    spdlog::debug("finish kill enemy-------------- ");
    if (GameScene* scene = gameScene.Get()) scene->OnShowAllProgress();
  }
}

void GameManager::SetEnemyScreenCount(int value) {
  // Zero or less means that no enemy is left on screen, so the hero drops his as well; a negative
  // count is stored as 0.
  if (value <= 0) {
    enemyScreenCount_ = 0;
    if (Player* hero = player.Get()) hero->ClearEnemy();
  } else {
    enemyScreenCount_ = value;
  }
}

// Kept in the device store, so the cycle of shops goes on across levels and runs.
int GameManager::randShop() const { return engine::DeviceStore::Get().GetInt("randShop", 0); }

// In C++ the remainder keeps the sign: -1 % 4 is -1, adding 4 gives 3, and the second remainder
// brings results of 4 and more back into 0 to 3.
void GameManager::SetRandShop(int value) {
  // Stored modulo 4; a negative value still lands on one of the four shops.
  engine::DeviceStore::Get().SetInt("randShop", ((value % 4) + 4) % 4);
}

// Asked in Init to place the chest and again at the win to open it. Should the answer turn to yes
// in between, OpenEndGameShop finds no chest and opens the win popup. Without a user, level 1 is
// assumed.
bool GameManager::IsShowEndGameShop() const {
  const CurrentUser* user = CurrentUser::main();
  const MapManager* maps = mapManager.Get();
  const Map* map = maps != nullptr ? maps->currentMap() : nullptr;
  return ConfigDataManager::Instance()->GameConfig().IsShowEndGameShop(user != nullptr ? user->level() : 1,
                                                                       map != nullptr && map->isBossMap);
}

void GameManager::Reload() {
  // The targets are removed before the load, so the controller does not keep hold of objects that
  // go with the old scene.
  if (CameraManager* rig = cameraManager.Get())
    if (engine::CameraController2D* follow = rig->controller.Get()) follow->RemoveAllCameraTargets();
  if (GameScene* scene = gameScene.Get()) {
    scene->OnNextScene(SceneName::SampleScene);
  } else {
    engine::World::Current().LoadScene("SampleScene");
  }
}

}  // namespace game
