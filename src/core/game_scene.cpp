/*
 * Runs the level scene's screen layer: the HUD bars, the menu buttons, the tutorial overlay and
 * the popups opened from them. Start opens the gift and mission popups one after the other, and
 * only when that chain ends does isInit let isReadyToPlay() report true. Afterwards gameplay code
 * pushes values in (boss health, magazine count, checkpoints), while button handlers play the
 * click and mostly open a popup. Scene references are checked before use, so an empty one skips
 * its step. Whether a level is running is read from GameManager, and checkpoint figures are read
 * afresh from its map manager on each update.
 */
#include "core/game_scene.hpp"

#include <spdlog/spdlog.h>

#include "config/config_data_manager.hpp"
#include "config/daily_quest_manager.hpp"
#include "config/feature_unlock_config.hpp"
#include "config/gun_data_manager.hpp"
#include "config/outfit_data_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "core/this_platform.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/device_store.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "level/map.hpp"
#include "level/map_manager.hpp"
#include "profile/current_user.hpp"
#include "services/ads_manager.hpp"
#include "services/firebase_analytics_manager.hpp"
#include "ui/banner_strip.hpp"
#include "ui/capacity_ui.hpp"
#include "ui/popup_kit.hpp"
#include "ui/popup_new_outfit.hpp"
#include "ui/popup_manager.hpp"
#include "ui/popup_warning.hpp"

namespace game {

namespace {

using State = GameManager::GameState;
using Feature = FeatureUnlockConfig::FeatureID;

// Units between the banner strip's top and the magazine counter above it.
constexpr float kBannerGap = 24.0f;

// False also when no level controller exists, so the menu buttons that test it still work then.
bool IsRunning() {
  const GameManager* level = GameManager::Existing();
  return level != nullptr && level->State() == State::Running;
}

void Click() { AudioManager::Instance()->PlaySound("Button_Click"); }

// Opens `id` when it exists in this game; true when it was asked for.
bool OpenIfMade(PopupID id, std::function<void(Popup*)> onOpened = {}) {
  if (!PopupManager::IsRegistered(id)) {
    spdlog::debug("{} is not in this game", PopupIDName(id));
    return false;
  }
  PopupManager::Instance()->OpenPopup<Popup>(id, std::move(onOpened));
  return true;
}

// Runs `then` once the popup `popup` has closed.
std::function<void(Popup*)> ThenOnClose(std::function<void()> then) {
  // Opening and closing are two separate callbacks: this one runs when the popup is handed over
  // and only then hooks `then` to its close. An empty `then` adds no listener.
  return [then = std::move(then)](Popup* popup) {
    if (popup != nullptr && then) popup->onClose.AddListener(then);
  };
}

}  // namespace

// Start stores the reference, so the scene search is needed only when somebody asks earlier or the
// stored object is gone. The result can still be nullptr when the search finds nothing.
GameScene* GameScene::instance() {
  if (GameScene* live = _instance.Get()) return live;
  _instance = engine::GameObject::FindObjectOfType<GameScene>();
  return _instance.Get();
}

// Both parts are needed: isInit covers the opening chain begun in Start, hasPopup() any popup up
// at the moment.
bool GameScene::isReadyToPlay() const { return isInit && !PopupManager::Instance()->hasPopup(); }

void GameScene::Start() {
  _instance = this;
  // The popups a day's first visit brings: the daily gift, then the missions with a reward to
  // collect. Play waits until they are done.
  // The level's day check may open a new gift day; it has to run before the gift is judged
  // (a second run the same day changes nothing).
  if (GameManager* controller = GameManager::Existing()) controller->OnCheckDailyGift();
  const CurrentUser* user = CurrentUser::main();
  const int level = user != nullptr ? user->level() : 1;
  // The gift opens by itself only after the splash screen or on level 2, while nothing is
  // collected, and up to day 7: a DAY item of 7 passes, 8 does not. The null test on user must
  // stay ahead of GetItem, as without a profile level falls back to 1 and the splash screen case
  // could still get that far.
  const bool giftDay = PopupManager::IsRegistered(PopupID::PopupDailyGift) &&
                       (lastSceneName == SceneName::SplashScreen || level == 2) &&
                       engine::DeviceStore::Get().GetInt("dailygift.collected", 0) == 0 && user != nullptr &&
                       CurrentUser::main()->GetItem(ItemID::DAY) <= 7 &&
                       ConfigDataManager::Instance()->FeatureUnlockConfig().IsUnlocked(Feature::DailyGift);
  // The callbacks below may run long after Start returns, so they hold a reference they can test
  // rather than a bare `this`.
  engine::Ref<GameScene> self(this);
  const auto ready = [self] {
    if (GameScene* scene = self.Get()) scene->isInit = true;
  };
  // OpenIfMade stands last in the condition because it really opens the popup. When it does, ready
  // waits for the close; in every other case ready runs at once.
  const auto missionsThenReady = [ready] {
    if (PopupManager::IsRegistered(PopupID::PopupDailyMission) && DailyQuestManager::Instance()->HasCompletedQuest() &&
        OpenIfMade(PopupID::PopupDailyMission, ThenOnClose(ready)))
      return;
    ready();
  };
  // With no gift to show, the missions step starts straight away; otherwise it waits for the gift
  // popup to close.
  if (!(giftDay && OpenIfMade(PopupID::PopupDailyGift, ThenOnClose(missionsThenReady)))) missionsThenReady();

  OnSceneStart();
  // The pieces are scaled to zero, not deactivated, so the objects themselves stay active.
  if (engine::DeviceStore::Get().GetInt("showui", 0) == 1) {
    for (const engine::Ref<engine::GameObject>& piece : tfHide)
      if (engine::GameObject* o = piece.Get()) o->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  }
  AdsManager::Instance()->OnShowBanner();
  // Comes after the banner is asked for, since the layout depends on whether the banner is ready
  // at this moment.
  LayOutBars();
  if (engine::Label* label = txtLevel.Get()) label->SetText("Level " + std::to_string(level));
  PopupKit::Wire(btnStory, this, &GameScene::OnStory);
  PopupKit::Wire(btnMissions, this, &GameScene::OnMissions);
  PopupKit::Wire(btnOutfits, this, &GameScene::OnOutfits);
  PopupKit::Wire(btnWeapons, this, &GameScene::OnWeapons);
  PopupKit::Wire(btnSetting, this, &GameScene::OnSetting);
  PopupKit::Wire(btnPause, this, &GameScene::OnPause);
  PopupKit::Wire(btnDailyGift, this, &GameScene::OnDailyGift);
  // PlayAnim does nothing while this reference is empty, so a scene object without the component
  // simply shows no clips.
  anim = GetComponent<engine::UiAnimation>();
  // The cloud copy of the profile: without a social login it stops at once with one log line.
  FirebaseAnalyticsManager::Instance()->database->OnSaveData();
}

// Closes the gate of isReadyToPlay(); in this code only the popup chain begun in Start opens it
// again.
void GameScene::OnDisable() { isInit = false; }

void GameScene::LayOutBars() {
  engine::RectTransform* top = tfTopUI.Get();
  engine::RectTransform* bottom = tfBottomUI.Get();
  const bool notch = ThisPlatform::IsIphoneX();
  // With neither a notch nor a ready banner the positions set in the scene stand. Past this point
  // the bottom bar moves for either reason, the top bar only for the notch, and x is kept
  // throughout.
  if (!notch && !AdsManager::Instance()->isBannerReady()) return;
  if (top != nullptr && notch) top->SetAnchoredPosition({top->anchoredPosition().x, -40.0f});
  if (bottom != nullptr) bottom->SetAnchoredPosition({bottom->anchoredPosition().x, 80.0f});
  // The magazine counter, in the bottom corner, stays in sight on the result screens, over the banner.
  engine::RectTransform* counter =
      capacityUI ? capacityUI->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (counter != nullptr && AdsManager::Instance()->isBannerReady())
    counter->SetAnchoredPosition({counter->anchoredPosition().x, BannerStrip::kHeight + kBannerGap});
}

// This is what the bar shows, not the boss's own health: while the fill tween of OnBossHpProgress
// is under way the value still lies above the new ratio. Without a bar it reads as full health.
float GameScene::HPBoss() const {
  const engine::Image* front = imgBossHealth.Get();
  return front != nullptr ? front->fillAmount() : 1.0f;
}

void GameScene::OnShowWarning(const std::string& desc, const std::string& title, std::function<void()> OnClose) {
  spdlog::info("{}: {}", title, desc);
  PopupManager::Instance()->OpenPopup<Popup>(PopupID::PopupWarning, [desc, title, OnClose](Popup* popup) {
    if (popup == nullptr) return;
    engine::Ref<Popup> ref(popup);
    // The text is set when the popup opens, by which time it must be looked up again: the
    // reference may be empty or the popup of another type, and then nothing is written.
    popup->onOpen.AddListener([ref, desc, title] {
      if (auto* warning = dynamic_cast<PopupWarning*>(ref.Get())) warning->OnSetText(desc, title);
    });
    if (OnClose) popup->onClose.AddListener(OnClose);
  });
}

namespace {

// Opens the new-item screen for `item`, set up from its onOpen listener.
void OpenNewItem(ItemID item, bool isHasAd, bool isOutfit, std::function<void()> onClose) {
  if (!PopupManager::IsRegistered(PopupID::PopupNewOutfit)) {
    // Without the new-item screen the item is handed over at once, so what was won is never lost.
    if (!isHasAd) PopupNewOutfit::Grant(item, isOutfit);
    // The caller's continuation must run on this path too, or whatever waits for the screen to
    // close would never go on. An item offered for a video is not granted here.
    if (onClose) onClose();
    return;
  }
  PopupManager::Instance()->OpenPopup<Popup>(
      PopupID::PopupNewOutfit, [item, isHasAd, isOutfit, onClose = std::move(onClose)](Popup* popup) {
        if (popup == nullptr) return;
        engine::Ref<Popup> ref(popup);
        popup->onOpen.AddListener([ref, item, isHasAd, isOutfit] {
          auto* announce = dynamic_cast<PopupNewOutfit*>(ref.Get());
          if (announce == nullptr) return;
          announce->OnSetTitle(isOutfit ? "New Outfit" : "New Weapon");
          announce->isHasAds = isHasAd;
          announce->isOutfit = isOutfit;
          announce->itemID = item;
        });
        if (onClose) popup->onClose.AddListener(onClose);
      });
}

}  // namespace

// An item missing from the catalogue opens no screen and grants nothing, but onClose still runs so
// the caller's sequence continues.
void GameScene::OnNewOutfit(ItemID item, bool isHasAd, std::function<void()> onClose) {
  const OutfitData* outfit = ConfigDataManager::Instance()->OutfitDataManager().Find(item);
  if (outfit == nullptr) {
    spdlog::warn("new outfit {}: not in the outfit catalogue", ItemIDName(item));
    if (onClose) onClose();
    return;
  }
  spdlog::info("new outfit {} (video asked: {})", outfit->name, isHasAd);
  OpenNewItem(item, isHasAd, true, std::move(onClose));
}

// Weapons are not looked up in a catalogue first, and they never ask for a video.
void GameScene::OnNewWeapon(ItemID item, std::function<void()> onClose) {
  OpenNewItem(item, false, false, std::move(onClose));
}

void GameScene::OnShowTutorial(std::string learntKey, std::string hint) {
  // While one tutorial is up, a second request is dropped whole, with its key and hint.
  if (isShowTutorial) return;
  isShowTutorial = true;
  tutorialHint = std::move(hint);
  if (engine::Label* line = txtTutorialHint.Get()) line->SetText(tutorialHint);
  const CurrentUser* user = CurrentUser::main();
  spdlog::info("tutorial overlay opens on level {}{}", user != nullptr ? user->level() : 0,
               learntKey.empty() ? std::string() : " (" + learntKey + ")");
  // Moved only after the log line above has read it; moving it earlier could leave that line
  // without its key.
  tutorialLearntKey = std::move(learntKey);
  // Frozen directly, not through the Pause state: the hero's next shot lets it run again.
  engine::Time::SetTimeScale(0.0f);
  if (engine::GameObject* overlay = objTutorial.Get()) overlay->SetActive(true);
}

void GameScene::OnEndTutorial() {
  // Callers may call this when no tutorial is up: without the test, each such call would force the
  // time scale back to 1.
  if (!isShowTutorial) return;
  isShowTutorial = false;
  engine::Time::SetTimeScale(1.0f);
  if (engine::GameObject* overlay = objTutorial.Get()) overlay->SetActive(false);
  // A tutorial shown with an empty key leaves no record, so it can be shown again.
  if (tutorialLearntKey.empty()) return;
  // Stored at once: a retry or a restart of the level must not teach it again.
  engine::DeviceStore::Get().SetInt(tutorialLearntKey, 1);
  engine::DeviceStore::Save();
  tutorialLearntKey.clear();
}

// A key that was never stored reads as 0, meaning not learnt.
bool GameScene::IsTutorialLearnt(const char* learntKey) { return engine::DeviceStore::Get().GetInt(learntKey, 0) != 0; }

void GameScene::PlayAnim(const char* clip) {
  if (engine::UiAnimation* a = anim.Get()) a->Play(clip);
}

void GameScene::TopShow() { PlayAnim("TopShow"); }
void GameScene::TopHide() { PlayAnim("TopHide"); }
void GameScene::MenuHide() { PlayAnim("MenuHide"); }
void GameScene::MenuShow() { PlayAnim("MenuShow"); }

void GameScene::ShowBossFight() {
  ++bossFightShows;
  PlayAnim("BossFight");
  engine::Image* bar = imgBossHealth.Get();
  // The bar's parent is switched on rather than the image, so everything grouped under it appears
  // together.
  engine::Transform* parent = bar != nullptr ? bar->transform().parent() : nullptr;
  if (parent != nullptr) parent->gameObject().SetActive(true);
}

// Both bars move to the same ratio at different speeds, in proportion to the drop. From full, a
// hit leaving 80 of 100 gives r = 0.8, so the front bar gets 0.2 * 0.5 = 0.1 and the trail 0.2 * 6
// = 1.2, twelve times as long. The old tween is killed first so that two quick hits don't pull the
// same bar two ways; the new one starts from the fill reached so far. A Health of 0 or less counts
// as an empty bar.
void GameScene::OnBossHpProgress(float currentHealth, float Health) {
  const float r = Health > 0.0f ? currentHealth / Health : 0.0f;
  if (engine::Image* front = imgBossHealth.Get()) {
    engine::Tweens::Kill(front->gameObject());
    engine::UiTweens::Fill(*front, r, (front->fillAmount() - r) * 0.5f);
  }
  if (engine::Image* trail = imgBossHealth2.Get()) {
    engine::Tweens::Kill(trail->gameObject());
    engine::UiTweens::Fill(*trail, r, (trail->fillAmount() - r) * 6.0f);
  }
}

void GameScene::ShowCapacity(int capacity) {
  if (CapacityUI* counter = capacityUI.Get()) counter->Show(capacity);
}

void GameScene::ReloadCapacity(int capacity) {
  if (CapacityUI* counter = capacityUI.Get()) counter->ShowUp(capacity);
}

void GameScene::CapacityDown(int capacity) {
  if (CapacityUI* counter = capacityUI.Get()) counter->ShowDown(capacity);
}

namespace {

// The defaults describe a level without checkpoints: a total of 1 makes both progress methods
// below hide the bar.
struct Checkpoints {
  int total = 1;
  int current = 0;
  bool boss = false;
};

Checkpoints ReadCheckpoints() {
  Checkpoints c;
  const MapManager* maps = GameManager::Maps();
  if (maps == nullptr) return c;
  c.total = maps->total_checkpoint;
  c.current = maps->current_checkpoint;
  const Map* map = maps->currentMap();
  // With no current map the level counts as a normal one, and the total alone decides whether the
  // bar shows.
  c.boss = map != nullptr && map->isBossMap;
  return c;
}

}  // namespace

// With five images, count 4 and lit 2, segments 0 and 1 are highlighted, 2 and 3 take the default
// colour and 4 is switched off. A count above the number of images just shows them all, and an
// empty slot still uses up its index.
void GameScene::ShowSegments(int count, int lit) {
  for (int i = 0; i < static_cast<int>(img_progress.size()); ++i) {
    engine::Image* segment = img_progress[static_cast<std::size_t>(i)].Get();
    if (segment == nullptr) continue;
    segment->gameObject().SetActive(i < count);
    segment->SetColor(i < lit ? spr_progress_hilight : spr_progress_default);
  }
}

// The bar is for normal maps with at least two checkpoints; current_checkpoint is the number of
// segments lit, so 0 lights none.
void GameScene::OnUpdateLevelProgress() {
  const Checkpoints c = ReadCheckpoints();
  engine::GameObject* bar = objProgress.Get();
  if (c.total > 1 && !c.boss) {
    if (bar != nullptr) bar->SetActive(true);
    ShowSegments(c.total, c.current);
  } else if (bar != nullptr) {
    bar->SetActive(false);
  }
}

void GameScene::OnShowAllProgress() {
  const Checkpoints c = ReadCheckpoints();
  if (c.total < 2 || c.boss) {
    if (engine::GameObject* bar = objProgress.Get()) bar->SetActive(false);
    return;
  }
  // Lights every segment but does not switch the bar on, so one hidden earlier stays hidden.
  ShowSegments(c.total, c.total);
}

void GameScene::OnDisableLevelProgress() {
  if (engine::GameObject* bar = objProgress.Get()) bar->SetActive(false);
}

void GameScene::OnStory() { Click(); }

void GameScene::OnMissions() {
  // Tested before the click, so during play the button gives neither sound nor popup.
  if (IsRunning()) return;
  Click();
  OpenIfMade(PopupID::PopupDailyMission);
}

void GameScene::OnOutfits() {
  if (IsRunning()) return;
  Click();
  OpenIfMade(PopupID::PopupOutfit);
}

void GameScene::OnWeapons() {
  if (IsRunning()) return;
  Click();
  OpenIfMade(PopupID::PopupWeapon);
}

void GameScene::OnDailyGift() {
  if (IsRunning()) return;
  Click();
  // The day check comes first, as in Start, so the popup opens on the day that is current now.
  if (GameManager* level = GameManager::Existing()) level->OnCheckDailyGift();
  OpenIfMade(PopupID::PopupDailyGift);
}

// Unlike the menu buttons above, this one also works while the level is running.
void GameScene::OnSetting() {
  Click();
  OpenIfMade(PopupID::PopupSetting);
}

void GameScene::OnPause() {
  Click();
  // Only a running level is moved to Pause, and that state's begin step waits for the next frame's
  // step, while the popup is asked for at once. In any other state the popup opens and the state
  // stays as it is.
  if (IsRunning()) GameManager::Instance()->ChangeState(State::Pause);
  PopupManager::Instance()->OpenPopup(PopupID::PopupPause);
}

}  // namespace game
